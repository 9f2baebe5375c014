// Debug overrides of the UI language and the user's region, read from the debug configuration
// file "C:\ZLOG\DIRORI.cfg" (keys "LanguageID" and "UserGeoID", decimal).
#pragma once

#include <windows.h>

// The "LanguageID" value cut to 16 bits when the key is present, else the user's default UI
// language. Always 0.
DWORD GetOverridableUILanguage(LANGID* language);

// The "UserGeoID" value cut to 16 bits when present and not 0, else the user's geographic id of
// that class. Callers treat 244 as the United States.
GEOID GetOverridableUserGeoID(GEOCLASS geoClass = GEOCLASS_NATION);
