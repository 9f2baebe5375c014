// One QuickSet as the feature keeps it, and the binary record in which a custom QuickSet is stored
// as a registry value (named after the set): all integers unsigned 32-bit little-endian, texts
// UTF-16LE.
//
//   option id | name, 3 zero bytes | type | form name, 3 zero bytes | paper width | paper height |
//   (feature id, value) per row of the QuickSet feature list | zero bytes up to 8 x rows + 1064
//
// A value of at most 1056 bytes has the older layout, without the form name and the paper sizes.
// The reader is bounded by the value's size: a record cut short or a text without its terminator
// is refused, and a record holding fewer pairs than the list has rows gives only those it holds.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quicksets {

// The kinds of set (QUICKSETDETAILS::type).
constexpr int TypePredefined = 1;
constexpr int TypePerUser = 2;
constexpr int TypePrinterWide = 3;

// Texts of a record hold at most this many characters with their terminator.
constexpr size_t TextChars = MAX_PATH;
// The fixed part of a stored value; the pairs come on top of it.
constexpr DWORD RecordBaseBytes = 1064;
// Stored values of at most this size have the older layout.
constexpr DWORD OlderLayoutMaxBytes = 1056;

// How a set holds and checks the value of one feature of the QuickSet feature list. A feature
// without a rule holds an option id, stored as a whole word and checked by its option name.
struct ValueRule {
  // The value is a number (copies, slider positions, dimensions), not an option id: 0 is a real
  // value, and applying a set asks no option name for it.
  bool isNumber = false;
  // Stored as a signed 16-bit number in the low half of its word.
  bool storedAsShort = false;
  // Loading a stored set asks no option name for it: its valid flag alone decides.
  bool loadAsksNoName = false;
  // Loading a stored set takes its name test as passed whatever the answer.
  bool loadPassesNameTest = false;
  // Applying a set takes its name test as passed whatever the answer.
  bool applyPassesNameTest = false;
};
ValueRule RuleOf(DWORD featureId);

}  // namespace quicksets

// One QuickSet: predefined (from the data file) or custom (saved by a user).
struct QUICKSETDETAILS {
  DWORD dwOptionID = 0;
  std::u16string name;
  int type = 0;
  std::u16string wcsFormName;  // the paper size's name when a custom set was saved
  DWORD dwPaperWidth = 0;      // micrometres
  DWORD dwPaperHeight = 0;
  std::map<DWORD, DWORD> featureMap;  // feature id -> option id (a value feature's number)
};

// A stored record as read, before its values are checked against the model.
struct StoredQuickSet {
  DWORD optionId = 0;
  std::u16string name;
  DWORD type = 0;
  bool extended = false;  // the current layout, with the form name and the paper sizes
  std::u16string formName;
  DWORD paperWidth = 0;
  DWORD paperHeight = 0;
  std::vector<std::pair<DWORD, DWORD>> pairs;  // feature id, value; short values sign-extended
};

namespace quicksets {

// The stored value of a set: the pairs follow the list's order, a feature the set has no value
// for is stored as 0. Always 8 x list rows + 1064 bytes.
std::vector<BYTE> EncodeRecord(const QUICKSETDETAILS& set, const std::vector<DWORD>& featureList);
// Reads a stored value, at most pairsWanted pairs; nothing when the value is malformed.
std::optional<StoredQuickSet> DecodeRecord(const BYTE* data, size_t size, size_t pairsWanted);

}  // namespace quicksets
