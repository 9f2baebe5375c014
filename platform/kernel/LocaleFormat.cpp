// Date and time texts in a locale's formats and the locale's string comparison: English and
// German formats and names, every other language formatted as English (United States);
// comparisons are ordinal, optionally without regard to case. A locale's number format and
// measurement system, and a nation's main locale: the stand-in models the user's formats
// (LOCALE_USER_DEFAULT) as those of his region, the main locale of the nation GetUserGeoID
// answers, whatever language his UI speaks.
#include <string>

#include "CharCase.h"
#include "winbase.h"
#include "winnls.h"

using standin::crt::CharCase;

namespace {

constexpr WORD kPrimaryGerman = 0x07;

const char16_t* const kEnglishDays[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                        u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kGermanDays[] = {u"Sonntag",    u"Montag",  u"Dienstag", u"Mittwoch",
                                       u"Donnerstag", u"Freitag", u"Samstag"};
const char16_t* const kEnglishMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                          u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16_t* const kGermanMonths[] = {u"Januar", u"Februar", u"März",      u"April",   u"Mai",      u"Juni",
                                         u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};

// Zero counts as the user's default, as LOCALE_USER_DEFAULT does. Date and time texts go by the
// user's language here, while number formats go through FormatLocale and so by his region.
LANGID LanguageOf(LCID locale) {
  if (locale == LOCALE_USER_DEFAULT || locale == 0) return GetUserDefaultLangID();
  if (locale == LOCALE_SYSTEM_DEFAULT) return GetSystemDefaultLangID();
  return LANGIDFROMLCID(locale);
}

// Only the primary language is compared, so Austrian (0x0C07) and Swiss German (0x0807) get the
// German names and pictures as well.
bool IsGerman(LCID locale) { return PRIMARYLANGID(LanguageOf(locale)) == kPrimaryGerman; }

// The digits are a minimum width, never a cut: Number(7, 2) gives "07" and Number(12, 1) gives
// "12". The value must not be negative, since the zeros would go in front of the sign.
std::u16string Number(int value, size_t digits) {
  std::string text = std::to_string(value);
  while (text.size() < digits) text.insert(text.begin(), '0');
  return std::u16string(text.begin(), text.end());
}

// The day of the week of a date (0 Sunday).
int DayOfWeek(const SYSTEMTIME& date) {
  // The shift each month adds to the weekday, January first. January and February are counted with
  // the year before, so that a leap day comes at the end of the counted year.
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int year = date.wYear - (date.wMonth < 3 ? 1 : 0);
  // For 7 March 2024: 2024 + 506 - 20 + 5 + 2 + 7 = 2524, and 2524 % 7 = 4, Thursday. The month
  // indexes the table unchecked, so the date must have passed ValidDate.
  return (year + year / 4 - year / 100 + year / 400 + offsets[date.wMonth - 1] + date.wDay) % 7;
}

// Expands a format picture: runs of one picture letter, 'quoted text' ('' is a quote), anything
// else as it stands. The picture decides what each run means.
template <class TExpand>
std::u16string Expand(const std::u16string& picture, const std::u16string& letters, TExpand expand) {
  std::u16string out;
  // The loop has no step of its own: each branch moves i past just what it consumed.
  for (size_t i = 0; i < picture.size();) {
    const char16_t c = picture[i];
    if (c == u'\'') {
      // Quoted text without a closing quote runs to the end of the picture.
      size_t end = i + 1;
      for (; end < picture.size(); ++end) {
        if (picture[end] != u'\'') {
          out.push_back(picture[end]);
        } else if (end + 1 < picture.size() && picture[end + 1] == u'\'') {
          out.push_back(u'\'');
          // Steps over the second quote of the pair, which would otherwise be taken as the closing
          // one.
          ++end;
        } else {
          break;
        }
      }
      // Nothing between two quotes is the doubled quote outside quoted text, and writes one quote.
      // An opening quote that ends the picture writes nothing.
      if (end == i + 1 && end < picture.size()) out.push_back(u'\'');
      i = end + 1;
    } else if (letters.find(c) != std::u16string::npos) {
      size_t run = 1;
      while (i + run < picture.size() && picture[i + run] == c) ++run;
      // The whole run goes over in one call, because its length selects the form: "dddd" arrives
      // as ('d', 4), not as four days.
      out += expand(c, run);
      i += run;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

constexpr LCID kEnglishUnitedStatesLocale = 0x0409;

// Nations and the locale that writes their formats.
struct Nation {
  GEOID nation;
  LCID locale;
};
constexpr Nation kNations[] = {
    {14, 0x0C07},   // Austria
    {21, 0x0813},   // Belgium
    {39, 0x1009},   // Canada
    {84, 0x040C},   // France
    {94, 0x0407},   // Germany
    {118, 0x0410},  // Italy
    {176, 0x0413},  // Netherlands
    {193, 0x0816},  // Portugal
    {217, 0x0C0A},  // Spain
    {223, 0x0807},  // Switzerland
    {242, 0x0809},  // United Kingdom
    {244, 0x0409},  // United States
};

// Primary languages whose locales write a decimal comma: German, Spanish, French, Italian, Dutch
// and Portuguese; Swiss German writes a point.
constexpr WORD kCommaLanguages[] = {0x07, 0x0A, 0x0C, 0x10, 0x13, 0x16};
// Shares its primary language 0x07 with German, so WritesDecimalComma has to test it before it
// goes through kCommaLanguages.
constexpr WORD kSwissGerman = 0x0807;

// Zero means an unknown nation, so no entry of the table may have the locale 0. FormatLocale then
// falls back to the user's language, and GetGeoInfoW fails.
LCID LocaleOfNation(GEOID nation) {
  for (const Nation& known : kNations) {
    if (known.nation == nation) return known.locale;
  }
  return 0;
}

// With nation 94 the user's default becomes 0x0407 even if his language is English. A locale that
// is named explicitly passes through unchanged.
LCID FormatLocale(LCID locale) {
  if (locale == LOCALE_USER_DEFAULT || locale == 0) {
    const LCID regional = LocaleOfNation(GetUserGeoID(GEOCLASS_NATION));
    return regional != 0 ? regional : GetUserDefaultLCID();
  }
  if (locale == LOCALE_SYSTEM_DEFAULT) return GetSystemDefaultLCID();
  return locale;
}

bool WritesDecimalComma(LCID locale) {
  const WORD language = LANGIDFROMLCID(locale);
  if (language == kSwissGerman) return false;
  for (const WORD comma : kCommaLanguages) {
    if (PRIMARYLANGID(language) == comma) return true;
  }
  return false;
}

// The platform's output protocol: size 0 asks for the size needed (terminator included).
int Deliver(const std::u16string& text, LPWSTR out, int size) {
  const int needed = static_cast<int>(text.size()) + 1;
  if (size == 0) return needed;
  // A buffer too small is left untouched; no shortened text is written.
  if (out == nullptr || size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  text.copy(out, text.size());
  // The string's copy writes no terminator, so it is added here; needed has counted it.
  out[text.size()] = 0;
  return needed;
}

// Keeps wMonth - 1 within the month names and the weekday offsets. The time fields are not looked
// at.
bool ValidDate(const SYSTEMTIME& date) {
  return date.wMonth >= 1 && date.wMonth <= 12 && date.wDay >= 1 && date.wDay <= 31 && date.wYear >= 1601;
}

// The date fields are not looked at, so a time with an all-zero date can be formatted.
bool ValidTime(const SYSTEMTIME& time) { return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60; }

// A negative count means the text ends at its terminator. Any other count is taken as given, and a
// null character within it is part of the text.
size_t LengthOf(PCNZWCH text, int count) {
  if (count >= 0) return static_cast<size_t>(count);
  size_t length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

extern "C" {

// Picks a picture, the caller's or the language's own, has Expand fill it in and hands the result
// to Deliver. A null lpDate means the current local date.
int WINAPI GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat, LPWSTR lpDateStr,
                          int cchDate) {
  if (cchDate < 0 || (lpFormat != nullptr && (dwFlags & (DATE_SHORTDATE | DATE_LONGDATE)) != 0)) {
    SetLastError(lpFormat != nullptr ? ERROR_INVALID_FLAGS : ERROR_INVALID_PARAMETER);
    return 0;
  }
  SYSTEMTIME date{};
  if (lpDate) {
    date = *lpDate;
  } else {
    GetLocalTime(&date);
  }
  if (!ValidDate(date)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool german = IsGerman(Locale);
  // With neither DATE_SHORTDATE nor DATE_LONGDATE given, the short picture is used.
  const bool longDate = (dwFlags & DATE_LONGDATE) != 0;
  const std::u16string picture = lpFormat ? std::u16string(lpFormat)
                                 : german ? (longDate ? u"dddd, d. MMMM yyyy" : u"dd.MM.yyyy")
                                          : (longDate ? u"dddd, MMMM d, yyyy" : u"M/d/yyyy");
  const auto& days = german ? kGermanDays : kEnglishDays;
  const auto& months = german ? kGermanMonths : kEnglishMonths;
  const std::u16string text = Expand(picture, u"dMyg", [&](char16_t letter, size_t run) -> std::u16string {
    switch (letter) {
      case u'd':
        if (run <= 2) return Number(date.wDay, run);
        // Three letters give the short name, two characters long in German ("Do") and three in
        // English ("Thu"); a longer run gives the full name. The weekday is computed from the
        // date, and wDayOfWeek is not read.
        return run == 3 ? std::u16string(days[DayOfWeek(date)]).substr(0, german ? 2 : 3) : days[DayOfWeek(date)];
      case u'M':
        if (run <= 2) return Number(date.wMonth, run);
        return run == 3 ? std::u16string(months[date.wMonth - 1]).substr(0, 3) : months[date.wMonth - 1];
      case u'y':
        // For 2005, "y" gives "5" and "yy" gives "05"; three letters or more give "2005".
        if (run <= 2) return Number(date.wYear % 100, run);
        return Number(date.wYear, 4);
      default:  // era
        return german ? u"n. Chr." : u"A.D.";
    }
  });
  return Deliver(text, lpDateStr, cchDate);
}

// Works as GetDateFormatW does, with one step more: elements the flags leave out are first marked
// in the text and then removed with their separators. The flags therefore act on a caller's own
// picture too.
int WINAPI GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat, LPWSTR lpTimeStr,
                          int cchTime) {
  if (cchTime < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SYSTEMTIME time{};
  if (lpTime) {
    time = *lpTime;
  } else {
    GetLocalTime(&time);
  }
  if (!ValidTime(time)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool german = IsGerman(Locale);
  std::u16string picture = lpFormat ? std::u16string(lpFormat) : german ? u"HH:mm:ss" : u"h:mm:ss tt";
  const bool force24 = (dwFlags & TIME_FORCE24HOURFORMAT) != 0;
  // Forcing 24 hours also drops the AM/PM marker.
  const bool noMarker = (dwFlags & TIME_NOTIMEMARKER) != 0 || force24;
  const bool noSeconds = (dwFlags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS)) != 0;
  const bool noMinutes = (dwFlags & TIME_NOMINUTESORSECONDS) != 0;
  std::u16string text = Expand(picture, u"hHmst", [&](char16_t letter, size_t run) -> std::u16string {
    switch (letter) {
      case u'h':
        // The forced 24-hour clock overrides the picture's "h", so that 15 stays 15.
        if (force24) return Number(time.wHour, run > 1 ? 2 : 1);
        // Hours 0 and 12 are both written as 12; 15 becomes 3.
        return Number(time.wHour % 12 == 0 ? 12 : time.wHour % 12, run > 1 ? 2 : 1);
      case u'H':
        return Number(time.wHour, run > 1 ? 2 : 1);
      case u'm':
        // The character \x01 holds the place of a left-out element until the loop below removes
        // it.
        return noMinutes ? u"\x01" : Number(time.wMinute, run > 1 ? 2 : 1);
      case u's':
        return noSeconds ? u"\x01" : Number(time.wSecond, run > 1 ? 2 : 1);
      default: {  // time marker
        if (noMarker) return u"\x01";
        const std::u16string marker = time.wHour < 12 ? u"AM" : u"PM";
        return run == 1 ? marker.substr(0, 1) : marker;
      }
    }
  });
  // A left-out element takes the separator before it along.
  for (size_t gap; (gap = text.find(u'\x01')) != std::u16string::npos;) {
    // Goes back over the separator until a digit or a space: in "3:04:\x01 PM" the second colon
    // goes too, leaving "3:04 PM".
    size_t start = gap;
    while (start > 0 && text[start - 1] != u' ' && !(text[start - 1] >= u'0' && text[start - 1] <= u'9')) --start;
    // The space before an element goes only if the element ends the text: "15:04:09 \x01" becomes
    // "15:04:09".
    if (start > 0 && text[start - 1] == u' ' && gap + 1 == text.size()) --start;
    text.erase(start, gap + 1 - start);
  }
  return Deliver(text, lpTimeStr, cchTime);
}

// The locale has no influence, and NORM_IGNORECASE is the only flag read. Zero is kept for
// failure, as the three CSTR results are all nonzero.
int WINAPI CompareStringW(LCID Locale, DWORD dwCmpFlags, PCNZWCH lpString1, int cchCount1, PCNZWCH lpString2,
                          int cchCount2) {
  if (lpString1 == nullptr || lpString2 == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t length1 = LengthOf(lpString1, cchCount1);
  const size_t length2 = LengthOf(lpString2, cchCount2);
  const bool ignoreCase = (dwCmpFlags & NORM_IGNORECASE) != 0;
  // Each text has its own index, because FoldedAt is handed the index to advance by itself.
  size_t i = 0;
  size_t j = 0;
  while (i < length1 && j < length2) {
    // Without case, the platform's one rule, ordered by upper case.
    const char32_t a = ignoreCase ? CharCase::UpperKey(CharCase::FoldedAt(lpString1, i, length1)) : lpString1[i++];
    const char32_t b = ignoreCase ? CharCase::UpperKey(CharCase::FoldedAt(lpString2, j, length2)) : lpString2[j++];
    if (a != b) return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  // The texts agree as far as the shorter one goes, so the one that ends first is the lesser: "ab"
  // comes before "abc".
  if (i == length1 && j == length2) return CSTR_EQUAL;
  return i == length1 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

int WINAPI GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  if (cchData < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const LCID locale = FormatLocale(Locale);
  const bool comma = WritesDecimalComma(locale);
  // The flag is masked off so that a request carrying it reaches the same cases.
  switch (LCType & ~LOCALE_NOUSEROVERRIDE) {
    case LOCALE_SDECIMAL:
      return Deliver(comma ? u"," : u".", lpLCData, cchData);
    case LOCALE_STHOUSAND:
      // The separator of thousands is whichever of the two signs the decimal separator is not.
      return Deliver(comma ? u"." : u",", lpLCData, cchData);
    case LOCALE_IMEASURE:
      // Only the United States measures in inches.
      return Deliver(LANGIDFROMLCID(locale) == kEnglishUnitedStatesLocale ? u"1" : u"0", lpLCData, cchData);
    default:
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
  }
}

// Only GEO_LCID is answered, as eight digits and a terminator; a size of 0 therefore returns 9.
int WINAPI GetGeoInfoW(GEOID Location, GEOTYPE GeoType, LPWSTR lpGeoData, int cchData, LANGID LangId) {
  static_cast<void>(LangId);
  if (cchData < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (GeoType != GEO_LCID) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const LCID locale = LocaleOfNation(Location);
  if (locale == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Eight hexadecimal digits.
  std::u16string text(8, u'0');
  // Fills in from the last digit, four bits at a time: 0x0407 gives 7, 0, 4 and then zeros,
  // "00000407".
  for (int digit = 7, value = static_cast<int>(locale); digit >= 0; --digit, value >>= 4) {
    text[static_cast<size_t>(digit)] = u"0123456789ABCDEF"[value & 15];
  }
  return Deliver(text, lpGeoData, cchData);
}

}  // extern "C"
