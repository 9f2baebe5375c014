/*
 * Answers language and region queries from the debug configuration first and from the user's
 * Windows settings otherwise.
 */
#include "common/identity/DebugOverrides.h"

#include <string>

#include "common/diagnostics/CDebugConfigFile.h"
#include "common/diagnostics/ZLog.h"

namespace {

// The key's decimal value cut to 16 bits; false without the key.
bool ReadShortOverride(const char* key, WORD* value) {
  std::string text;
  if (ReadFromFile(key, text) != 0) return false;
  *value = static_cast<WORD>(CDebugConfigFile::ParseInteger(text));
  return true;
}

}  // namespace

// A null pointer also gives 0, so the result does not tell whether a language was written.
DWORD GetOverridableUILanguage(LANGID* language) {
  if (language == nullptr) return 0;
  WORD overridden = 0;
  *language = ReadShortOverride("LanguageID", &overridden) ? overridden : GetUserDefaultUILanguage();
  return 0;
}

GEOID GetOverridableUserGeoID(GEOCLASS geoClass) {
  WORD overridden = 0;
  // Zero falls through to the user's region, including 65536, which becomes 0 when cut to 16 bits.
  if (ReadShortOverride("UserGeoID", &overridden) && overridden != 0) return overridden;
  return GetUserGeoID(geoClass);
}
