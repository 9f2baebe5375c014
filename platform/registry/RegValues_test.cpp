/*
 * Exercises the registry's value functions through key handles: what is written must come back
 * with the same type and bytes, whether it is asked for by name or by index. The tests create
 * their keys through the fixture's helpers, change values through the API and compare the results
 * with literal expectations. The last part runs single operations on handles opened with chosen
 * rights, to pin down which right an operation needs. Size and length arguments carry the capacity
 * in and the result out, so tests that share one between calls set it again first.
 */
#include <cstring>

#include "RegistryTestSupport.h"
#include "standin/Registry.h"
#include "crtwide.h"
#include "winbase.h"
#include "winnls.h"

namespace registry_test {
namespace {

class RegValuesTest : public RegistryTest {};

struct TypedValue {
  const char16_t* name;
  DWORD type;
  Bytes data;
};

// Covers the shapes a store might be tempted to tidy: a REG_SZ without a terminator, a list of two
// strings (A and BC, 12 bytes with both closing zeros), binary data with zeros inside, no data at
// all, and the unnamed default value. The list is built afresh on each call, so the reading pass
// compares against bytes that never went through the registry.
std::vector<TypedValue> EveryType() {
  return {
      {u"Text", REG_SZ, StringBytes(u"Ocel \u00e9t\u00e9")},
      {u"Unterminated", REG_SZ, Bytes{'A', 0, 'B', 0}},
      {u"Expand", REG_EXPAND_SZ, StringBytes(u"%TEMP%\\ocel")},
      {u"Multi", REG_MULTI_SZ, Bytes{'A', 0, 0, 0, 'B', 0, 'C', 0, 0, 0, 0, 0}},
      {u"Dword", REG_DWORD, DwordBytes(0xDEADBEEF)},
      {u"Qword", REG_QWORD, Bytes{1, 2, 3, 4, 5, 6, 7, 0x80}},
      {u"Binary", REG_BINARY, Bytes{0, 0xFF, 0x10, 0, 0x7F}},
      {u"EmptyBinary", REG_BINARY, Bytes{}},
      {u"None", REG_NONE, Bytes{9, 8}},
      {u"", REG_SZ, StringBytes(u"default")},
  };
}

TEST_F(RegValuesTest, EveryTypeKeepsItsBytesAcrossReopeningTheStore) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Types");
  for (const TypedValue& value : EveryType())
    ASSERT_EQ(ERROR_SUCCESS, SetValue(key, value.name, value.type, value.data));
  ASSERT_EQ(ERROR_SUCCESS, RegCloseKey(key));
  // Closing the store between writing and reading makes the comparison cover what was persisted,
  // not what an open store still held. The key handle is closed first and a new one opened
  // afterwards.
  standin::CloseRegistryStore();

  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Types", 0, KEY_READ, &key));
  for (const TypedValue& value : EveryType()) {
    // Narrowing the name unit by unit is enough for the trace because the names in the table are
    // ASCII.
    SCOPED_TRACE(std::string(value.name, value.name + std::char_traits<char16_t>::length(value.name)));
    // Type and bytes are compared together, and a value that is missing fails the comparison too.
    EXPECT_EQ(ReadValue(key, value.name), (StoredValue{value.type, value.data}));
  }
  RegCloseKey(key);
}

// Asks for one value with no buffer, with one that is too small and with one that fits exactly.
// The required size is reported in all three cases: five characters and a terminator, at 2 bytes
// each, make 12.
TEST_F(RegValuesTest, SizeProtocol) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane\\Size");
  const Bytes text = StringBytes(u"0.fdz");  // 12 bytes with the terminator
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"ZDFFile", REG_SZ, text));

  DWORD type = 0;
  DWORD size = 0;
  // Without a data buffer the call succeeds and doesn't report ERROR_MORE_DATA, although the size
  // passed in is 0.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"ZDFFile", nullptr, &type, nullptr, &size));
  EXPECT_EQ(12u, size);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);

  BYTE small[4] = {};
  // The call above left 12 in size. Without this reset the function would be told that the 4-byte
  // buffer holds 12 bytes.
  size = sizeof(small);
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(key, u"ZDFFile", nullptr, &type, small, &size));
  EXPECT_EQ(12u, size);

  BYTE exact[12] = {};
  size = sizeof(exact);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"ZDFFile", nullptr, &type, exact, &size));
  EXPECT_EQ(12u, size);
  EXPECT_EQ(0, std::memcmp(exact, text.data(), text.size()));

  size = 99;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, u"Missing", nullptr, &type, exact, &size));
  // A buffer with no size pointer is an invalid argument even though the value exists.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExW(key, u"ZDFFile", nullptr, &type, exact, nullptr));
  RegCloseKey(key);
}

// Each step uses the other spelling of the default name: written through null, read and deleted
// through the empty string, then looked for through null again. A difference between the two would
// show up as a missing or surviving value.
TEST_F(RegValuesTest, NullAndEmptyNamesAreTheDefaultValue) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes\\ocel");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, nullptr, REG_SZ, StringBytes(u"command")));
  EXPECT_EQ(ReadValue(key, u""), (StoredValue{REG_SZ, StringBytes(u"command")}));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u""));
  EXPECT_FALSE(ReadValue(key, nullptr));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(key, nullptr));
  RegCloseKey(key);
}

// Three writes leave two values, because the second lands on the first one's entry. The lookups
// use a spelling that was not written, so they can't succeed by an exact match.
TEST_F(RegValuesTest, NamesAreCaseInsensitiveAndKeepTheirFirstCase) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane\\Case");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"LastUsedOptionId", REG_DWORD, DwordBytes(1)));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"LASTUSEDOPTIONID", REG_DWORD, DwordBytes(2)));
  // Upper and lower case accented letters are mixed here so that folding limited to ASCII would
  // fail the lookup below.
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"\u00c9t\u00e9", REG_DWORD, DwordBytes(3)));
  EXPECT_EQ(ReadValue(key, u"lastusedoptionid"), (StoredValue{REG_DWORD, DwordBytes(2)}));
  EXPECT_EQ(ReadValue(key, u"\u00e9T\u00c9"), (StoredValue{REG_DWORD, DwordBytes(3)}));

  DWORD values = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                                            nullptr, nullptr, nullptr));
  EXPECT_EQ(2u, values);
  WCHAR name[32];
  DWORD length = 32;
  // On input length counts the room including the terminator, here 32; on output it is the 16
  // characters of the name without it. The string below is therefore built from length. The name
  // reads as first written, while its data is that of the second write.
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::u16string(u"LastUsedOptionId"), std::u16string(name, length));
  RegCloseKey(key);
}

// Names that any lower or upper case mapping joins are one name to the registry and to every
// case-blind comparison alike, so that a name a program takes for new never lands on another's
// value; names that no mapping joins stay apart everywhere.
TEST_F(RegValuesTest, TheRegistryAndEveryCaseBlindComparisonJoinTheSameNames) {
  // The flag says whether the two names are one name, and the same answer is expected of the
  // registry and of the three comparison functions. The last rows guard against joining too much:
  // sharp s is not the pair ss, and U+10428 pairs with U+10400, not with U+10401. Those last two
  // share the high surrogate D801 and differ in the low one, so folding has to look at whole
  // characters.
  const struct {
    const char16_t* first;
    const char16_t* second;
    bool same;
  } pairs[] = {
      {u"Kirmizi", u"K\u0131rm\u0131z\u0131", true},                                 // dotless i
      {u"istanbul", u"\u0130STANBUL", true},                                         // dotted capital I
      {u"\u00b5m", u"\u03bcm", true},                                                // micro sign, Greek mu
      {u"\u017ftrip", u"Strip", true},                                               // long s
      {u"\u03c3\u03bf\u03c6\u03bf\u03c2", u"\u03a3\u039f\u03a6\u039f\u03a3", true},  // final sigma
      {u"\u212a", u"k", true},                                                       // Kelvin sign
      {u"\U00010428\U00010429", u"\U00010400\U00010401", true},                      // a supplementary script
      {u"fotoqualit\u00e4t", u"FOTOQUALIT\u00c4T", true},
      {u"\u0444\u043e\u0442\u043e", u"\u0424\u041e\u0422\u041e", true},
      {u"Kirmizi", u"Kirmizi2", false},
      {u"\u00df", u"ss", false},
      {u"\U00010428", u"\U00010401", false},
  };
  int row = 0;
  for (const auto& pair : pairs) {
    SCOPED_TRACE(row);
    // Each row gets a key of its own, FoldA for row 0 to FoldL for row 11, so that the value count
    // below isn't raised by earlier rows. The increment sits here, after the trace has taken the
    // row number.
    const std::u16string path = u"Software\\Corvane\\Fold" + std::u16string(1, static_cast<char16_t>(u'A' + row++));
    HKEY key = CreateKey(HKEY_CURRENT_USER, path.c_str());
    ASSERT_EQ(ERROR_SUCCESS, SetValue(key, pair.first, REG_DWORD, DwordBytes(1)));
    ASSERT_EQ(ERROR_SUCCESS, SetValue(key, pair.second, REG_DWORD, DwordBytes(2)));
    // If the names are one, the second write replaced the first and 2 is read back; if not, the
    // first value still holds 1.
    EXPECT_EQ(ReadValue(key, pair.first), (StoredValue{REG_DWORD, DwordBytes(pair.same ? 2 : 1)}));
    DWORD values = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                              nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(values, pair.same ? 1u : 2u);
    EXPECT_EQ(_wcsicmp(pair.first, pair.second) == 0, pair.same);
    EXPECT_EQ(lstrcmpiW(pair.first, pair.second) == 0, pair.same);
    // A length of -1 marks a string that ends at its terminator. The result is compared with
    // CSTR_EQUAL because this function, unlike the two above, doesn't use 0 for equality but for
    // failure.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, pair.first, -1, pair.second, -1) == CSTR_EQUAL,
              pair.same);
    RegCloseKey(key);
  }
}

// Names are out of alphabetical order on purpose, so sorted enumeration would fail. The rest of
// the test steps through the name and data buffers being too small, one at a time.
TEST_F(RegValuesTest, EnumerationFollowsCreationOrderAndTheBufferProtocol) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane\\QXCustomForms");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Zeta", REG_BINARY, Bytes(56, 1)));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"alpha", REG_BINARY, Bytes(48, 2)));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Mid", REG_DWORD, DwordBytes(7)));
  // Rewriting a value keeps its place; deleting one closes the gap.
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"ZETA", REG_BINARY, Bytes(56, 3)));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Last", REG_NONE, Bytes{}));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u"Mid"));

  struct Expected {
    std::u16string name;
    DWORD type;
    Bytes data;
  };
  // Index 0 has the first spelling, Zeta, with the bytes written under ZETA. Last was created at
  // index 3 and moves to 2 once Mid is deleted.
  const std::vector<Expected> expected = {
      {u"Zeta", REG_BINARY, Bytes(56, 3)}, {u"alpha", REG_BINARY, Bytes(48, 2)}, {u"Last", REG_NONE, Bytes{}}};
  for (DWORD index = 0; index < expected.size(); ++index) {
    WCHAR name[260];
    // Both length and size are set anew in each round, since the call replaces them with what the
    // previous value used. The 56-byte buffer is an exact fit for the largest value.
    DWORD length = 260;
    DWORD type = 0;
    BYTE data[56] = {};
    DWORD size = sizeof(data);
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(key, index, name, &length, nullptr, &type, data, &size));
    EXPECT_EQ(expected[index].name, std::u16string(name, length));
    EXPECT_EQ(expected[index].type, type);
    EXPECT_EQ(expected[index].data, Bytes(data, data + size));
  }
  WCHAR name[260];
  DWORD length = 260;
  // Three values remain at indexes 0 to 2, so index 3 is the first past the end.
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValueW(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr));

  // "alpha" needs 6 characters with its terminator.
  length = 5;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr));
  // Length is set again because it is also an output of the failed call before.
  length = 6;
  EXPECT_EQ(ERROR_SUCCESS, RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(5u, length);

  // A value larger than the data buffer: ERROR_MORE_DATA with the size it needs.
  BYTE data[32];
  DWORD size = sizeof(data);
  // Ample room for the name makes the data buffer the one thing that can fail here: 32 bytes are
  // offered and 56 are needed.
  length = 260;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(key, 0, name, &length, nullptr, nullptr, data, &size));
  EXPECT_EQ(56u, size);
  RegCloseKey(key);
}

// One row of the rights table: an operation name that RunOperation understands, the rights the
// handle is opened with, and the status the operation must then return.
struct AccessCase {
  const char* operation;
  REGSAM access;
  LONG expected;
};

class RegValuesAccessTest : public RegValuesTest, public ::testing::WithParamInterface<AccessCase> {};

// Turns the operation name into a single registry call on the given handle and returns its status
// untouched. A name that matches none of the comparisons ends in the subkey enumeration at the
// bottom.
LONG RunOperation(const char* operation, HKEY key) {
  const std::string name = operation;
  if (name == "set") return SetValue(key, u"Value", REG_DWORD, DwordBytes(2));
  if (name == "delete") return RegDeleteValueW(key, u"Value");
  if (name == "create") {
    HKEY child = nullptr;
    // The status is kept before the child is closed, so the result of closing can't replace it.
    // When creation is refused, child is still null.
    const LONG status = RegCreateKeyExW(key, u"NewChild", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr);
    RegCloseKey(child);
    return status;
  }
  if (name == "query") {
    // Even a query for the size alone must be refused without KEY_QUERY_VALUE, so no data buffer
    // is needed to test the right.
    DWORD size = 0;
    return RegQueryValueExW(key, u"Value", nullptr, nullptr, nullptr, &size);
  }
  WCHAR child[16];
  DWORD length = 16;
  return RegEnumKeyExW(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr);  // "enumerate"
}

// Setup goes through a separate handle and puts in place what the operations look for: a value to
// set, delete or query, and a subkey to enumerate. A failure then comes from the rights of the
// second handle, not from something missing.
TEST_P(RegValuesAccessTest, HandleRightsDecide) {
  HKEY setup = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Access");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(setup, u"Value", REG_DWORD, DwordBytes(1)));
  RegCloseKey(CreateKey(setup, u"Existing"));
  RegCloseKey(setup);

  HKEY key = nullptr;
  // Opening has to succeed with any of the listed rights; the refusal is expected later, from the
  // operation itself.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Access", 0, GetParam().access, &key));
  EXPECT_EQ(GetParam().expected, RunOperation(GetParam().operation, key));
  RegCloseKey(key);
}

// Refusals come first, then grants. KEY_READ includes both KEY_QUERY_VALUE and the right to
// enumerate subkeys, which is why enumeration passes with it but not with KEY_QUERY_VALUE alone.
// The last rows check that a WOW64 view flag takes no rights away and that generic rights work
// like the specific ones.
INSTANTIATE_TEST_SUITE_P(
    Rights, RegValuesAccessTest,
    ::testing::Values(
        AccessCase{"set", KEY_READ, ERROR_ACCESS_DENIED}, AccessCase{"delete", KEY_READ, ERROR_ACCESS_DENIED},
        AccessCase{"create", KEY_READ, ERROR_ACCESS_DENIED}, AccessCase{"set", KEY_QUERY_VALUE, ERROR_ACCESS_DENIED},
        AccessCase{"query", KEY_SET_VALUE, ERROR_ACCESS_DENIED},
        AccessCase{"enumerate", KEY_QUERY_VALUE, ERROR_ACCESS_DENIED}, AccessCase{"set", KEY_WRITE, ERROR_SUCCESS},
        AccessCase{"delete", KEY_SET_VALUE, ERROR_SUCCESS}, AccessCase{"create", KEY_CREATE_SUB_KEY, ERROR_SUCCESS},
        AccessCase{"query", KEY_READ, ERROR_SUCCESS}, AccessCase{"enumerate", KEY_READ, ERROR_SUCCESS},
        AccessCase{"set", KEY_ALL_ACCESS | KEY_WOW64_64KEY, ERROR_SUCCESS},
        AccessCase{"set", GENERIC_WRITE, ERROR_SUCCESS}, AccessCase{"query", GENERIC_READ, ERROR_SUCCESS}));

}  // namespace
}  // namespace registry_test
