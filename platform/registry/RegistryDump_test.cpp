/*
 * Checks the text dump against one literal that covers the forms a value line can take, the
 * escaping and the order of sections. The key is built through the registry API first and then
 * dumped by path.
 */
#include "RegistryTestSupport.h"
#include "standin/Registry.h"

namespace registry_test {
namespace {

class RegistryDumpTest : public RegistryTest {};

// Values are expected in creation order, while subkey A comes before b although it was created
// later.
TEST_F(RegistryDumpTest, ShowsValuesAndSubKeysInEnumerationOrder) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, nullptr, REG_SZ, StringBytes(u"def \"q\" \\ \u00e9")));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Count", REG_DWORD, DwordBytes(42)));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Blob", REG_BINARY, Bytes{1, 2, 0xFF}));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"List", REG_MULTI_SZ, Bytes{'A', 0, 0, 0, 0, 0}));
  // This string has no terminator, so it must appear as hex(1) and not as quoted text.
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Raw", REG_SZ, Bytes{'A', 0}));
  RegCloseKey(CreateKey(key, u"b\\Inner"));
  RegCloseKey(CreateKey(key, u"A"));
  RegCloseKey(key);

  // The path is given in lower case and the headings must still show the names as created.
  EXPECT_EQ(standin::DumpRegistryKey(HKEY_CURRENT_USER, u"software\\corvane"),
            "[HKEY_CURRENT_USER\\Software\\Corvane]\n"
            "@=\"def \\\"q\\\" \\\\ \xc3\xa9\"\n"
            "\"Count\"=dword:0000002a\n"
            "\"Blob\"=hex:01,02,ff\n"
            "\"List\"=hex(7):41,00,00,00,00,00\n"
            "\"Raw\"=hex(1):41,00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\A]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\b]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\b\\Inner]\n"
            "\n");
  EXPECT_EQ("", standin::DumpRegistryKey(HKEY_CURRENT_USER, u"Software\\Missing"));
}

}  // namespace
}  // namespace registry_test
