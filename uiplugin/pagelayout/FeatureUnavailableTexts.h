// The texts of the pop-up that tells that a feature is unavailable on this printer, for the
// feature classes whose product-data flag (key 29) names them: delivery (1) and cutter (2).
#pragma once

#include <windows.h>

class CZoruFeature;

// Puts the description into option 1 of 6557 and the explanation into option 1 of 6561, and names
// the pop-up's container and dialog; always 1. Nothing is set when the product-data flag is not
// the class's.
[[nodiscard]] DWORD FillFeatureUnavailableTexts(CZoruFeature& feature, int flagValue, DWORD nameString, DWORD* dialogId,
                                                LPWSTR containerName);
