// The locale queries: the user's and the system's languages and the user's region, from the
// stand-in's settings (standin/Locale.h).
#include <atomic>
#include <cstdlib>

#include "standin/Locale.h"
#include "winnls.h"

namespace {

constexpr LANGID kEnglishUnitedStates = 0x0409;
constexpr GEOID kUnitedStates = 244;
// Lies outside the 16-bit range of a LANGID, so each language value, 0 included, can be set.
constexpr int kUnset = -1;

std::atomic<int> g_userLanguage{kUnset};
std::atomic<int> g_systemLanguage{kUnset};
std::atomic<int> g_userNation{kUnset};
// 0 means the thread has made no choice and follows the user's language.
thread_local LANGID t_threadLanguage = 0;

// A decimal value of the environment within [1, maximum], else the fallback.
int FromEnvironment(const char* name, int maximum, int fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // The whole text must be a number: "1033x" stops at the 'x' and gives the fallback, as do "0"
  // and values above maximum.
  return (*end == '\0' && value > 0 && value <= maximum) ? static_cast<int>(value) : fallback;
}

// A language set by the program comes first, then the environment, then the default. The
// environment is read on each call without a set language, so a later change there takes effect.
LANGID UserLanguage() {
  const int set = g_userLanguage.load();
  return static_cast<LANGID>(set != kUnset ? set : FromEnvironment("OCEL_UI_LANGUAGE", 0xFFFF, kEnglishUnitedStates));
}

// Unlike the user's language, this one has no environment variable.
LANGID SystemLanguage() {
  const int set = g_systemLanguage.load();
  return static_cast<LANGID>(set != kUnset ? set : kEnglishUnitedStates);
}

}  // namespace

namespace standin {

void SetUserDefaultUILanguage(LANGID language) { g_userLanguage = language; }
void SetSystemDefaultUILanguage(LANGID language) { g_systemLanguage = language; }
void SetUserGeoID(GEOID nation) { g_userNation = nation; }
// Goes back to the environment and the defaults. Languages chosen through SetThreadUILanguage
// stay.
void ResetLocale() {
  g_userLanguage = kUnset;
  g_systemLanguage = kUnset;
  g_userNation = kUnset;
}

}  // namespace standin

extern "C" {

LANGID WINAPI GetUserDefaultUILanguage() { return UserLanguage(); }
LANGID WINAPI GetUserDefaultLangID() { return UserLanguage(); }
LANGID WINAPI GetSystemDefaultUILanguage() { return SystemLanguage(); }
LANGID WINAPI GetSystemDefaultLangID() { return SystemLanguage(); }
LCID WINAPI GetUserDefaultLCID() { return MAKELCID(UserLanguage(), SORT_DEFAULT); }
LCID WINAPI GetSystemDefaultLCID() { return MAKELCID(SystemLanguage(), SORT_DEFAULT); }
// Follows the user's language, not the one set by SetThreadUILanguage.
LCID WINAPI GetThreadLocale() { return GetUserDefaultLCID(); }
LANGID WINAPI GetThreadUILanguage() { return t_threadLanguage != 0 ? t_threadLanguage : UserLanguage(); }

// Passing 0 drops the thread's choice, and the user's language is then returned.
LANGID WINAPI SetThreadUILanguage(LANGID LangId) {
  t_threadLanguage = LangId;
  return GetThreadUILanguage();
}

// Only the nation is known; other classes give GEOID_NOT_AVAILABLE. A set value is returned
// unchecked, while the environment's must be a positive decimal number.
GEOID WINAPI GetUserGeoID(GEOCLASS GeoClass) {
  if (GeoClass != GEOCLASS_NATION) return GEOID_NOT_AVAILABLE;
  const int set = g_userNation.load();
  return set != kUnset ? set : FromEnvironment("OCEL_GEO_ID", 0x7FFFFFFF, kUnitedStates);
}

}  // extern "C"
