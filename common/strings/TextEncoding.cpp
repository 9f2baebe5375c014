/*
 * Decides which UTF-16 units may be sent under a named text encoding and replaces the others in
 * place. ReplaceNotAllowedInEncoding asks IsAllowedInEncoding about each unit, which uses
 * exclusion tables for UTF8 and plain limits for the rest. Units are judged singly, so a surrogate
 * pair, whose halves lie in an excluded range, becomes two tildes.
 */
#include "common/strings/TextEncoding.h"

#include <algorithm>
#include <iterator>

#include "common/diagnostics/QXStr.h"

const LPCWSTR TextEncodingNames[TEXT_ENCODING_COUNT] = {u"INVALID_QXENCODING", u"UTF8", u"7bitEncoding",
                                                        u"8bitEncoding", u"UTF8Subset"};

namespace {

constexpr WCHAR kQuote = 34;
constexpr WCHAR kFirstPrintable = 32;
constexpr WCHAR kLast7Bit = 126;
constexpr WCHAR kFirstBeyond8Bit = 256;
constexpr WCHAR kFirstExcludedSpecial = 65519;

struct Range {
  WCHAR first;
  WCHAR last;
};

// Code units the printer's UTF-8 text does not take.
constexpr Range kUtf8ExcludedRanges[] = {
    {127, 159},     {536, 767},     {838, 863},     {866, 1024},    {1274, 3803},   {3806, 4351},   {4602, 7679},
    {7930, 8191},   {8263, 8351},   {8365, 8399},   {8418, 9311},   {9451, 12287},  {12704, 12799}, {12868, 12895},
    {12977, 12991}, {13311, 19967}, {40960, 44031}, {55204, 63743}, {64046, 65280},
};

// Must stay in ascending order, because it is searched by bisection. The quotation mark, 34, is
// excluded here for UTF8, whereas the other encodings test for it directly.
constexpr WCHAR kUtf8ExcludedSingles[] = {
    34,    47,    502,   503,   504,   505,   1037,  1104,  1117,  1159,  1160,  1161,  1162,  1163,  1164,
    1165,  1166,  1167,  1221,  1222,  1225,  1226,  1229,  1230,  1231,  1260,  1261,  1270,  1271,  4442,
    4443,  4444,  4445,  4446,  4447,  4448,  4515,  4516,  4517,  4518,  4519,  7836,  7837,  7838,  7839,
    8203,  8204,  8205,  8206,  8207,  8232,  8233,  8234,  8235,  8236,  8237,  8238,  8239,  12344, 12345,
    12346, 12347, 12348, 12349, 12350, 12352, 12437, 12438, 12439, 12440, 12447, 12448, 12543, 12544, 12545,
    12546, 12547, 12548, 12589, 12590, 12591, 12592, 12645, 12687, 12829, 12830, 12831, 12924, 12925, 12926,
    13004, 13005, 13006, 13007, 13055, 13175, 13176, 13177, 13178, 13278, 13279, 65375, 65376, 65471, 65472,
    65473, 65480, 65481, 65488, 65489, 65496, 65497, 65501, 65502, 65503, 65511,
};
static_assert(std::size(kUtf8ExcludedSingles) == 116);

bool IsAllowedInUtf8(WCHAR unit) {
  if (unit < kFirstPrintable || unit >= kFirstExcludedSpecial) return false;
  for (const Range& range : kUtf8ExcludedRanges) {
    if (unit >= range.first && unit <= range.last) return false;
  }
  return !std::binary_search(std::begin(kUtf8ExcludedSingles), std::end(kUtf8ExcludedSingles), unit);
}

}  // namespace

LPCWSTR TextEncodingName(DWORD index) { return index < TEXT_ENCODING_COUNT ? TextEncodingNames[index] : nullptr; }

// The name selects the rule. Names other than UTF8 and 8bitEncoding, UTF8Subset among them, get
// the 7-bit rule. A slash, 47, passes there but not under UTF8.
bool IsAllowedInEncoding(WCHAR unit, LPCWSTR encodingName) {
  if (encodingName && QXStr::QXWcsCmp(encodingName, u"UTF8") == 0) return IsAllowedInUtf8(unit);
  if (unit < kFirstPrintable || unit == kQuote) return false;
  if (encodingName && QXStr::QXWcsCmp(encodingName, u"8bitEncoding") == 0) return unit < kFirstBeyond8Bit;
  return unit <= kLast7Bit;
}

// The text must be writable and terminated; its length changes only when it is emptied at the end.
bool ReplaceNotAllowedInEncoding(LPWSTR text, LPCWSTR encodingName) {
  constexpr WCHAR kTilde = u'~';
  bool replaced = false;
  bool onlyTildes = true;
  for (LPWSTR at = text; *at; ++at) {
    if (!IsAllowedInEncoding(*at, encodingName)) {
      *at = kTilde;
      replaced = true;
    }
    onlyTildes = onlyTildes && *at == kTilde;
  }
  // Needs both conditions: a text that was "~~" from the start stays, while "~é" under the 7-bit
  // rule becomes "~~" and is emptied. The answer is still true then.
  if (replaced && onlyTildes) text[0] = 0;
  return replaced;
}
