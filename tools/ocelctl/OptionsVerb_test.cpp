#include "tools/ocelctl/OptionsVerb.h"

#include <gtest/gtest.h>

#include <vector>

#include "FreshSystemRootTest.h"
#include "common/devmode/PrivateDmBlock.h"
#include "winspool.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

class OptionsVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
  }
};

TEST_F(OptionsVerbTest, ChoicesAreKeptAsThePrintingPreferencesAndListedAsCurrent) {
  const Outcome before = RunVerb<OptionsVerb>({"LX44"});
  ASSERT_EQ(before.code, kExitOk) << before.err;
  EXPECT_TRUE(Has(before.out, "Paper size\n")) << before.out;
  EXPECT_TRUE(Has(before.out, "  * Letter\n")) << before.out;
  EXPECT_TRUE(Has(before.out, "    ANSI C\n")) << before.out;
  EXPECT_TRUE(Has(before.out, "  * Plain Paper\n")) << before.out;
  // The greyscale pop-up's reset is named for what it does.
  EXPECT_TRUE(Has(before.out, "Reset grayscale adjustments\n")) << before.out;
  EXPECT_FALSE(Has(before.out, "Advanced grayscale\n")) << before.out;

  const Outcome set = RunVerb<OptionsVerb>(
      {"LX44", "--set", "PAPER SIZE=ansi c", "--set", "media type=Photo Gloss", "--set", "Orientation=landscape"});
  ASSERT_EQ(set.code, kExitOk) << set.err;
  EXPECT_EQ(set.out,
            "Paper size: ANSI C\nMedia type: Photo Gloss\nOrientation: Landscape\n"
            // The media group follows the media type.
            "Media group: Photo (chosen by the driver's constraints, was Plain and bond)\n"
            "printing preferences of LX44 stored\n");

  const Outcome after = RunVerb<OptionsVerb>({"LX44"});
  EXPECT_TRUE(Has(after.out, "  * ANSI C\n")) << after.out;
  // The spooler answers the stored preferences as the user's own devmode of the printer.
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(u"LX44", &printer, nullptr));
  DWORD needed = 0;
  GetPrinterW(printer, 9, nullptr, 0, &needed);
  std::vector<BYTE> level9(needed);
  ASSERT_TRUE(GetPrinterW(printer, 9, level9.data(), needed, &needed));
  ClosePrinter(printer);
  const DEVMODEW* perUser = reinterpret_cast<const PRINTER_INFO_9W*>(level9.data())->pDevMode;
  ASSERT_NE(perUser, nullptr);
  EXPECT_EQ(perUser->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_TRUE(IsPrivateDevmodeValid(perUser));
  EXPECT_TRUE(Has(after.out, "    Letter\n")) << after.out;
  EXPECT_TRUE(Has(after.out, "  * Photo Gloss\n")) << after.out;
  EXPECT_TRUE(Has(after.out, "  * Landscape\n")) << after.out;
}

TEST_F(OptionsVerbTest, UnknownNamesAreErrorsThatListTheValidOnes) {
  const Outcome feature = RunVerb<OptionsVerb>({"LX44", "--set", "Copies=3"});
  EXPECT_EQ(feature.code, kExitFailure);
  EXPECT_TRUE(Has(feature.err, "ocelctl options: unknown feature \"Copies\"; the features are \"Paper size\", "))
      << feature.err;
  const Outcome option = RunVerb<OptionsVerb>({"LX44", "--set", "media type=glossy"});
  EXPECT_EQ(option.code, kExitFailure);
  EXPECT_TRUE(Has(option.err, "unknown option \"glossy\" of Media type; the options are ")) << option.err;
  EXPECT_TRUE(Has(option.err, "\"Plain Paper\"")) << option.err;
  EXPECT_TRUE(option.out.empty());
  const Outcome bad = RunVerb<OptionsVerb>({"LX44", "--set", "Orientation"});
  EXPECT_EQ(bad.code, kExitUsage);
  EXPECT_EQ(RunVerb<OptionsVerb>({"NOPE"}).code, kExitFailure);
}

// The size texts are those of the stored settings, not of the driver's defaults.
TEST_F(OptionsVerbTest, TheSizeTextsAreTheStoredPapers) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Paper size=A3", "--set", "Orientation=Landscape"}).code, kExitOk);
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  EXPECT_TRUE(Has(listed.out, "Paper dimensions\n    420.00 x 297.00 mm\n  * 16.54 x 11.69 in\n")) << listed.out;
  EXPECT_TRUE(Has(listed.out, "Target dimensions\n     420.00 x 297.00 mm\n  *  16.54 x 11.69 in\n")) << listed.out;
}

TEST_F(OptionsVerbTest, ConstraintsThatChangeOrRefuseAChoiceAreReportedAndTheResultIsStored) {
  // Best quality selects the highest quality level; maximum detail is not available on plain paper.
  const Outcome set =
      RunVerb<OptionsVerb>({"LX44", "--set", "print quality=best", "--set", "Print quality=MAXIMUM DETAIL"});
  EXPECT_EQ(set.code, kExitFailure);
  EXPECT_EQ(set.err,
            "ocelctl options: Print quality: Maximum detail was refused: it is not available with Media type: "
            "Plain Paper; Print quality stays Best\n");
  // The print mode of the best quality prints at the print-mode table's 1200 dpi.
  EXPECT_EQ(set.out,
            "Print quality: Best\nResolution: 1200 dpi (chosen by the driver's constraints, was 600 dpi)\n"
            "Rendering resolution: 1200 dpi (chosen by the driver's constraints, was 600 dpi)\n"
            "Print quality level: Maximum (chosen by the driver's constraints, was Standard)\n"
            "Quality level: Maximum (chosen by the driver's constraints, was Standard)\n"
            "printing preferences of LX44 stored\n");

  const Outcome after = RunVerb<OptionsVerb>({"LX44"});
  EXPECT_TRUE(Has(after.out, "  * Best\n")) << after.out;
  EXPECT_TRUE(Has(after.out, "Print quality level\n")) << after.out;
  EXPECT_TRUE(Has(after.out, "  * Maximum\n")) << after.out;

  // On photo paper the same choice is kept.
  const Outcome photo =
      RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Photo Gloss", "--set", "Print quality=Maximum detail"});
  EXPECT_EQ(photo.code, kExitOk) << photo.err;
  EXPECT_TRUE(Has(photo.out, "Print quality: Maximum detail\n")) << photo.out;
}

// Reading kept settings runs every feature's constraints: the listing shows the options as they are
// read back. One copy is no stack of copies: the page order chosen is kept, collated or not (the
// reset of uncollated copies is the job's, with its copy count).
TEST_F(OptionsVerbTest, TheListingAndTheChoicesAreWhatTheKeptSettingsGiveBack) {
  const Outcome before = RunVerb<OptionsVerb>({"LX44"});
  ASSERT_EQ(before.code, kExitOk) << before.err;
  EXPECT_TRUE(Has(before.out, "Page order\n    Last page on top\n  * First page on top\n")) << before.out;
  const Outcome colour = RunVerb<OptionsVerb>({"LX44", "--set", "Color=Color"});
  EXPECT_EQ(colour.out, "Color: Color\nprinting preferences of LX44 stored\n");
  EXPECT_EQ(RunVerb<OptionsVerb>({"LX44"}).out, before.out);

  const Outcome order = RunVerb<OptionsVerb>({"LX44", "--set", "Page order=Last page on top"});
  EXPECT_EQ(order.code, kExitOk) << order.err;
  EXPECT_EQ(order.err, "");
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "Page order\n  * Last page on top\n    First page on top\n"));
  const Outcome collated =
      RunVerb<OptionsVerb>({"LX44", "--set", "Page order=First page on top", "--set", "Collate=Collated"});
  EXPECT_EQ(collated.code, kExitOk) << collated.err;
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "Page order\n    Last page on top\n  * First page on top\n"));
}

// Borderless printing is refused on plain paper and kept on other media.
TEST_F(OptionsVerbTest, BorderlessPrintingFollowsTheMedia) {
  struct Case {
    const char* media;
    bool kept;
  } cases[] = {{"Plain Paper", false}, {"Photo Gloss", true}, {"Photo Satin", true}};
  for (const Case& c : cases) {
    const Outcome set = RunVerb<OptionsVerb>(
        {"LX44", "--set", std::string("Media type=") + c.media, "--set", "Borderless printing=On"});
    EXPECT_EQ(set.code, c.kept ? kExitOk : kExitFailure) << c.media << ": " << set.err;
    EXPECT_EQ(Has(set.out, "Borderless printing: On\n"), c.kept) << c.media << ": " << set.out;
  }
}

TEST(OptionsChoiceTest, AChoiceIsSplitAtItsFirstEqualsSign) {
  EXPECT_EQ(OptionsVerb::ParseChoice("a=b=c"),
            std::make_optional(std::make_pair(std::string("a"), std::string("b=c"))));
  for (const char* bad : {"a", "=b", "a=", ""}) EXPECT_FALSE(OptionsVerb::ParseChoice(bad).has_value()) << bad;
}

}  // namespace
