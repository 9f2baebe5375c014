// Test and tool control of the stand-in: the languages and region of the user and the system.
// Not a platform API. Defaults: English (United States), 1033, and the United States, geo id 244;
// the environment variables OCEL_UI_LANGUAGE and OCEL_GEO_ID (decimal) set other defaults for a
// process, the setters override both for the rest of the process.
#pragma once

#include "windef.h"

namespace standin {

// GetUserDefaultUILanguage and GetUserDefaultLangID.
void SetUserDefaultUILanguage(LANGID language);
// GetSystemDefaultUILanguage and GetSystemDefaultLangID.
void SetSystemDefaultUILanguage(LANGID language);
// GetUserGeoID(GEOCLASS_NATION).
void SetUserGeoID(GEOID nation);
// Back to the defaults.
void ResetLocale();

}  // namespace standin
