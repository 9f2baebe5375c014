// The settings keys the PDEV exporter copies into the private PDEV record, in the order it copies
// them. The table is also the exporter's list of supported keys.
#pragma once

#include <windows.h>

#include "common/settings/TAnyKey.h"

constexpr DWORD PDEV_EXPORT_KEY_TABLE_SIZE = 124;
extern const TAnyKey PdevExportKeyTable[PDEV_EXPORT_KEY_TABLE_SIZE];
