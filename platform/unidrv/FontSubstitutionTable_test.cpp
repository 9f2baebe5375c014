/*
 * Tests the substitution table at two levels: through CoreDriverHelper over an installed printer,
 * and directly on the stored bytes. The fixture builds a fresh system root, a driver, a printer
 * with two device fonts and a helper, in that order, since each step needs the one before it. The
 * tests then set, read and remove pairs by face name and check which names are refused.
 */
#include "FontSubstitutionTable.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreDriverHelper.h"
#include "FreshSystemRootTest.h"
#include "SpoolerTestSupport.h"
#include "standin/PrinterFonts.h"

namespace {

using namespace std::string_literals;
using unidrv::CoreDriverHelper;
using unidrv::FontSubstitutionTable;

// A TrueType font of the machine (the first family the screen offers).
std::u16string MachineTrueTypeFont() {
  std::u16string face;
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  // A null family name asks for one font of each family.
  EnumFontFamiliesW(
      screen, nullptr,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM out) -> int {
        *reinterpret_cast<std::u16string*>(out) = font->lfFaceName;
        // Returning 0 stops after the first family.
        return 0;
      },
      reinterpret_cast<LPARAM>(&face));
  DeleteDC(screen);
  return face;
}

// A printer with two fonts of its own and the core driver's helper over it.
class FontSubstitutionTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    spooler_test::InstallDriver(u"QX Fonts");
    printer = spooler_test::AddPrinter(u"QX", u"QX Fonts");
    ASSERT_NE(printer, nullptr) << GetLastError();
    standin::SetPrinterDeviceFonts(u"QX", {u"Stick", u"Roman 8"});
    helper = std::make_unique<CoreDriverHelper>(description, internal, printer, u"QX");
    trueType = MachineTrueTypeFont();
    ASSERT_FALSE(trueType.empty());
  }
  void TearDown() override {
    // The helper was given the printer handle, so it goes before the handle is closed.
    helper.reset();
    standin::ClearPrinterDeviceFonts();
    ClosePrinter(printer);
    FreshSystemRootTest::TearDown();
  }
  std::u16string Substitute(const std::u16string& font, HRESULT expected = S_OK) {
    // The marker tells a pointer that was left alone from one set to null, which comes back as
    // "(none)".
    PCWSTR device = u"(untouched)";
    EXPECT_EQ(helper->GetFontSubstitution(font.c_str(), &device), expected);
    return device != nullptr ? device : u"(none)";
  }

  unidrv::GpdDescription description;
  std::vector<BYTE> internal;
  HANDLE printer = nullptr;
  std::unique_ptr<CoreDriverHelper> helper;
  std::u16string trueType;
};

TEST_F(FontSubstitutionTest, ASubstitutionIsSetReplacedAndRemovedAndKeptWithThePrinter) {
  EXPECT_EQ(Substitute(trueType), u"(none)");
  ASSERT_EQ(helper->SetFontSubstitution(trueType.c_str(), u"Stick"), S_OK);
  EXPECT_EQ(Substitute(trueType), u"Stick");
  // A second call for the same font replaces the first. The name matches "Roman 8" without regard
  // to case and is kept as written here.
  ASSERT_EQ(helper->SetFontSubstitution(trueType.c_str(), u"roman 8"), S_OK);
  // Another helper of the same printer reads the same table.
  CoreDriverHelper later(description, internal, printer, u"QX");
  PCWSTR device = nullptr;
  ASSERT_EQ(later.GetFontSubstitution(trueType.c_str(), &device), S_OK);
  EXPECT_EQ(std::u16string(device), u"roman 8");
  // A null device font removes the pair.
  ASSERT_EQ(helper->SetFontSubstitution(trueType.c_str(), nullptr), S_OK);
  EXPECT_EQ(Substitute(trueType), u"(none)");
}

TEST_F(FontSubstitutionTest, OnlyAMachineTrueTypeFontAndAPrinterFontAreTaken) {
  EXPECT_EQ(helper->SetFontSubstitution(u"No Such Font", u"Stick"), E_FAIL);
  // "Stick" exists only as a device font, so it fails as the TrueType name.
  EXPECT_EQ(helper->SetFontSubstitution(u"Stick", u"Stick"), E_FAIL);
  EXPECT_EQ(helper->SetFontSubstitution(trueType.c_str(), u"No Such Device Font"), E_FAIL);
  EXPECT_EQ(helper->SetFontSubstitution(nullptr, u"Stick"), E_INVALIDARG);
  // A font the machine lacks is an error that also sets the result to null, while a known font
  // without a pair gives S_OK and null.
  EXPECT_EQ(Substitute(u"No Such Font", E_FAIL), u"(none)");
  EXPECT_EQ(helper->GetFontSubstitution(trueType.c_str(), nullptr), E_INVALIDARG);
  // Built without a printer, this helper has no place to keep a table.
  CoreDriverHelper withoutPrinter(description, internal);
  EXPECT_EQ(withoutPrinter.SetFontSubstitution(trueType.c_str(), u"Stick"), E_INVALIDARG);
  // Committing without pairs or a devmode keeps the state.
  DWORD written = 7;
  DWORD result = 7;
  // Both results start at 7, so the zero count shows that it was really written.
  EXPECT_EQ(helper->SetOptions(nullptr, 0, TRUE, nullptr, 0, &written, &result), S_OK);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(result, static_cast<DWORD>(SETOPTIONS_RESULT_NO_CONFLICT));
}

TEST(FontSubstitutionTableTest, StoredBytesAreTextPairsClosedByAnEmptyText) {
  const FontSubstitutionTable::Map table = {{u"Arial", u"Stick"}, {u"Times", u"Roman 8"}};
  const std::vector<BYTE> bytes = FontSubstitutionTable::Serialize(table);
  // The s suffix keeps the embedded zeros: 6 + 6 + 6 + 8 characters for the texts with their ends,
  // and 1 to close, 27 in all or 54 bytes.
  const std::u16string texts = u"Arial\0Stick\0Times\0Roman 8\0\0"s;
  ASSERT_EQ(bytes.size(), texts.size() * 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), texts.size()), texts);
  EXPECT_EQ(FontSubstitutionTable::Parse(bytes.data(), bytes.size()), table);
  // Cut short, a pair is left out; an odd last byte is ignored.
  EXPECT_EQ(FontSubstitutionTable::Parse(bytes.data(), 30).size(), 1u);
  // 30 bytes are 15 characters: 12 for the first pair, then "Tim" without an end. Byte 31 is half
  // a character.
  EXPECT_EQ(FontSubstitutionTable::Parse(bytes.data(), 31).size(), 1u);
  EXPECT_TRUE(FontSubstitutionTable::Parse(nullptr, 4).empty());
}

}  // namespace
