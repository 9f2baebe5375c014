// A message pseudo-feature's text: option 1 of the feature carries the whole text as its custom
// data (longer than a display name may be), which the presentation library shows.
#pragma once

#include <windows.h>

#include <string>

class CZoruConfigWorker;

// Makes the text option 1 of the feature, added at the front on behalf of the class (the previous
// option 1 is replaced); the worker's status. A record that cannot be allocated throws VOZException
// (E_OUTOFMEMORY) after "Allocation failed" under the caller's name.
[[nodiscard]] DWORD PutMessageOption(CZoruConfigWorker& worker, DWORD classId, DWORD featureId,
                                     const std::u16string& text, LPCWSTR classAndMethod);
