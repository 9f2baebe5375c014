// Display names of options and tree-view entries: the localized text of their string id.
#pragma once

#include <windows.h>

// Asks the string localizer for the text's length, then loads it and copies it into a field of
// 260 characters (cut when longer); false when the text cannot be had. A text buffer that cannot
// be allocated throws VOZException(E_OUTOFMEMORY) under the caller's name.
bool LoadLocalizedText(DWORD stringId, LPWSTR field, LPCWSTR classAndMethod);
