#include "uiplugin/fonts/CZoruFontSubstitution.h"

#include <gtest/gtest.h>
#include <printoem.h>
#include <winuser.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/Faults.h"
#include "standin/PrinterFonts.h"
#include "standin/UnidrvUI.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace {

constexpr DWORD kFontFeature = 6089;

// The face names of the screen's TrueType fonts, read straight from the font enumeration.
std::vector<std::u16string> ScreenTrueTypeFaces() {
  std::set<std::u16string> faces;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesW(
      screen, nullptr,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM out) -> int {
        if ((type & TRUETYPE_FONTTYPE) != 0) reinterpret_cast<std::set<std::u16string>*>(out)->insert(font->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&faces));
  ReleaseDC(nullptr, screen);
  return {faces.begin(), faces.end()};
}

// The sample printer with two fonts of its own, its core driver's helper and the font feature of
// its device settings.
class FontSubstitutionTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    standin::SetPrinterDeviceFonts(u"LX44", {u"Stick", u"Roman 8"});
    driver = standin::UnidrvUI::Open(u"LX44");
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->CoreHelper()->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper)), S_OK);
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    fonts = dynamic_cast<CZoruFontSubstitution*>(controller->FeatureObject(kFontFeature));
    ASSERT_NE(fonts, nullptr);
    trueType = ScreenTrueTypeFaces();
    ASSERT_GE(trueType.size(), 2u);
  }
  void TearDown() override {
    controller.reset();
    if (helper != nullptr) helper->Release();
    driver.reset();
    standin::ClearPrinterDeviceFonts();
    SamplePrinterTest::TearDown();
  }
  DWORD Escape(DWORD mode, void* in, void* out = nullptr) {
    return fonts->EscapeSubFeature(kFontFeature, mode, in, out);
  }
  std::u16string Substitute(size_t font) {
    PCWSTR device = nullptr;
    EXPECT_EQ(helper->GetFontSubstitution(trueType[font].c_str(), &device), S_OK);
    return device != nullptr ? device : u"(none)";
  }

  std::unique_ptr<standin::UnidrvUI> driver;
  IPrintCoreHelper* helper = nullptr;
  std::unique_ptr<CZoruConfigController> controller;
  CZoruFontSubstitution* fonts = nullptr;
  std::vector<std::u16string> trueType;
};

TEST_F(FontSubstitutionTest, TheListsAreTheScreensTrueTypeFontsAndThePrintersOwnFonts) {
  EXPECT_EQ(fonts->TrueTypeFonts(), trueType);
  const std::vector<std::u16string> device = {u"No substitution", u"Roman 8", u"Stick"};
  EXPECT_EQ(fonts->DeviceFonts(), device);
  int count = 0;
  EXPECT_EQ(Escape(CZoruFontSubstitution::ModeTrueTypeCount, nullptr, &count), 0u);
  EXPECT_EQ(count, static_cast<int>(trueType.size()));
  FontSubstitutionLists lists{};
  EXPECT_EQ(Escape(CZoruFontSubstitution::ModeGetLists, nullptr, &lists), 0u);
  EXPECT_EQ(lists.trueTypeFonts, &fonts->TrueTypeFonts());
  EXPECT_EQ(lists.deviceFonts, &fonts->DeviceFonts());
  EXPECT_EQ(lists.choices, &fonts->Choices());
  for (DWORD mode : {CZoruFontSubstitution::ModeTrueTypeCount, CZoruFontSubstitution::ModeGetLists}) {
    EXPECT_EQ(Escape(mode, nullptr, nullptr), ZORU_FAILURE) << mode;
  }
  for (DWORD mode : {CZoruFontSubstitution::ModeReadFromCoreDriver, CZoruFontSubstitution::ModeWriteToCoreDriver,
                     CZoruFontSubstitution::ModeSetChoices}) {
    EXPECT_EQ(Escape(mode, nullptr), ZORU_FAILURE) << mode;
  }
  EXPECT_EQ(Escape(5, nullptr), ZORU_FAILURE);
}

TEST_F(FontSubstitutionTest, TheTableIsReadChangedAndWrittenBackThroughTheCoreDriver) {
  ASSERT_EQ(helper->SetFontSubstitution(trueType[0].c_str(), u"Stick"), S_OK);
  ASSERT_EQ(Escape(CZoruFontSubstitution::ModeReadFromCoreDriver, helper), 0u);
  EXPECT_EQ(fonts->Choices(), (FontSubstitutionChoices{{0, 2}}));
  // The user prints the first font as Roman 8 and the second as Stick; pairs out of range are
  // skipped, the others still written.
  FontSubstitutionChoices chosen = {{-1, 1}, {0, 1}, {1, 2}, {static_cast<int>(trueType.size()), 1}};
  if (trueType.size() > 2) chosen[2] = 9;
  ASSERT_EQ(Escape(CZoruFontSubstitution::ModeSetChoices, &chosen), 0u);
  EXPECT_TRUE(fonts->Changed());
  ASSERT_EQ(Escape(CZoruFontSubstitution::ModeWriteToCoreDriver, helper), 0u);
  EXPECT_EQ(Substitute(0), u"Roman 8");
  EXPECT_EQ(Substitute(1), u"Stick");
  EXPECT_TRUE(fonts->Choices().empty());
  EXPECT_FALSE(fonts->Changed());
  // Entry 0 takes a substitution away.
  chosen = {{1, 0}};
  ASSERT_EQ(Escape(CZoruFontSubstitution::ModeSetChoices, &chosen), 0u);
  ASSERT_EQ(Escape(CZoruFontSubstitution::ModeWriteToCoreDriver, helper), 0u);
  EXPECT_EQ(Substitute(0), u"Roman 8");
  EXPECT_EQ(Substitute(1), u"(none)");
}

TEST_F(FontSubstitutionTest, ApplyingWithoutAChangeWritesNothing) {
  ASSERT_EQ(Escape(CZoruFontSubstitution::ModeReadFromCoreDriver, helper), 0u);
  ASSERT_EQ(helper->SetFontSubstitution(trueType[0].c_str(), u"Stick"), S_OK);
  ASSERT_EQ(Escape(CZoruFontSubstitution::ModeWriteToCoreDriver, helper), 0u);
  EXPECT_EQ(Substitute(0), u"Stick");
}

TEST_F(FontSubstitutionTest, ADeviceFontThePrinterNoLongerHasIsNoChoice) {
  ASSERT_EQ(helper->SetFontSubstitution(trueType[0].c_str(), u"Stick"), S_OK);
  standin::SetPrinterDeviceFonts(u"LX44", {u"Roman 8"});
  CZoruConfigController reopened;
  ASSERT_EQ(reopened.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
  auto* again = dynamic_cast<CZoruFontSubstitution*>(reopened.FeatureObject(kFontFeature));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->DeviceFonts().size(), 2u);
  ASSERT_EQ(again->EscapeSubFeature(kFontFeature, CZoruFontSubstitution::ModeReadFromCoreDriver, helper, nullptr), 0u);
  EXPECT_TRUE(again->Choices().empty());
}

// The printer's fonts read again while memory runs out at each allocation in turn: whether the read
// fails or throws, every block it took is given back (the printer's name, read into a block of the
// worker's, was lost when the spooler's query ran out of memory).
TEST_F(FontSubstitutionTest, AReadThatRunsOutOfMemoryGivesBackWhatItTook) {
  const standin::OpenCounts before = standin::CountOpen();
  for (uint64_t nth = 1;; ++nth) {
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    try {
      static_cast<void>(fonts->DWFillUpOptionInfoMap());  // a failed read is the caller's to report
    } catch (...) {
      // Out of memory may be thrown: the sheets' entry turns it into a failure.
    }
    const bool fired = standin::FaultFired();
    standin::DisarmFault();
    EXPECT_EQ(standin::CountOpen().DifferenceFrom(before), "") << "allocation " << nth;
    if (!fired) break;
  }
  EXPECT_EQ(fonts->DeviceFonts().size(), 3u);
}

}  // namespace
