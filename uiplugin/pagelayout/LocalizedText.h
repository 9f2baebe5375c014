// The text of a string id of the strings library, as a feature reads it; empty when it has none.
#pragma once

#include <windows.h>

#include <string>

class CZoruFeature;

std::u16string LocalizedText(CZoruFeature& feature, DWORD stringId);
