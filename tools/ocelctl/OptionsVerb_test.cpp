#include "tools/ocelctl/OptionsVerb.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "RenderRecordTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "standin/Locale.h"
#include "standin/Spooler.h"
#include "winspool.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/QuickSetVerb.h"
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
  EXPECT_TRUE(Has(before.out, "Reset grayscale adjustments -- ")) << before.out;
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
  const Outcome feature = RunVerb<OptionsVerb>({"LX44", "--set", "Sheets=3"});
  EXPECT_EQ(feature.code, kExitFailure);
  EXPECT_TRUE(Has(feature.err, "ocelctl options: unknown feature \"Sheets\"; the features are \"Paper size\", "))
      << feature.err;
  // The application's own settings are no one's choice: not offered.
  EXPECT_FALSE(Has(feature.err, "\"Application settings\"")) << feature.err;
  EXPECT_TRUE(Has(feature.err, "\"Copies\"")) << feature.err;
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
  EXPECT_TRUE(Has(listed.out,
                  "Paper dimensions -- the paper's size, shown in the unit chosen here\n"
                  "    420.00 x 297.00 mm\n  * 16.54 x 11.69 in\n"))
      << listed.out;
  EXPECT_TRUE(Has(listed.out,
                  "Target dimensions -- the printed page's size, shown in the unit chosen here\n"
                  "    420.00 x 297.00 mm\n  * 16.54 x 11.69 in\n"))
      << listed.out;
}

// The dimension texts show the size in inches or millimetres, all three in the same unit: choosing
// the other unit in one switches them all, as a click on the text does.
TEST_F(OptionsVerbTest, TheDimensionTextsSwitchTheirUnitTogether) {
  const Outcome metric = RunVerb<OptionsVerb>({"LX44", "--set", "Paper dimensions=215.90 x 279.40 mm"});
  EXPECT_EQ(metric.code, kExitOk) << metric.err;
  EXPECT_EQ(metric.out,
            "Paper dimensions: 215.90 x 279.40 mm\n"
            "Target dimensions: 215.90 x 279.40 mm (chosen by the driver's constraints, was 8.50 x 11.00 in)\n"
            "Paper size shown: 215.90 x 279.40 mm (chosen by the driver's constraints, was 8.50 x 11.00 in)\n"
            "printing preferences of LX44 stored\n");
  const Outcome again = RunVerb<OptionsVerb>({"LX44", "--set", "Target dimensions=215.90 x 279.40 mm"});
  EXPECT_EQ(again.out, "Target dimensions: 215.90 x 279.40 mm\nprinting preferences of LX44 stored\n");
  const Outcome imperial = RunVerb<OptionsVerb>({"LX44", "--set", "Paper size shown=8.50 x 11.00 in"});
  EXPECT_EQ(imperial.code, kExitOk) << imperial.err;
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "    215.90 x 279.40 mm\n  * 8.50 x 11.00 in\nPaper size shown"));
  // The target's own size is the driver's, from the target paper.
  const Outcome width = RunVerb<OptionsVerb>({"LX44", "--set", "Target width=5"});
  EXPECT_EQ(width.code, kExitFailure);
  EXPECT_EQ(width.err,
            "ocelctl options: Target width is set by the driver from the other settings: it is not chosen\n");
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

// The oversize papers are for applications ("print" asks for one as they do): the paper size lists
// them unavailable and refuses them in words, and so does the target paper, whose oversize papers
// are the targets of an oversize paper only.
TEST_F(OptionsVerbTest, OversizePapersAndTheirTargetsAreForApplications) {
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  const size_t targets = listed.out.find("\nTarget paper");
  ASSERT_NE(targets, std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("\n    Oversize: Super D\n", targets), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\n    Oversize: Super D (unavailable)\n", targets), std::string::npos) << listed.out;
  const struct {
    std::vector<std::string> sets;
    std::string refusal;
  } cases[] = {
      {{"Paper size=Oversize: A4"},
       "Paper size: Oversize: A4 was refused: it is for applications, which ask for it by its paper number; "
       "Paper size stays Letter\n"},
      {{"Resizing options=Print document on", "Target paper=Oversize: Super D"},
       "Target paper: Oversize: Super D was refused: it is the target of an oversize paper, which applications "
       "ask for by its paper number; Target paper stays Letter\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"LX44"};
    for (const std::string& set : c.sets) args.insert(args.end(), {"--set", set});
    const Outcome set = RunVerb<OptionsVerb>(args);
    EXPECT_EQ(set.code, kExitFailure) << c.refusal;
    EXPECT_EQ(set.err, "ocelctl options: " + c.refusal);
  }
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

// The basket holds no job for attended printing, as the pages show the hold off and greyed: the hold
// is refused while the basket stands and given way when the basket is chosen after it, and the job
// says what the preferences say.
TEST_F(OptionsVerbTest, HoldForAttendedPrintingFollowsTheOutputDestination) {
  const std::string job = std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt";
  const auto attendedMode = [&] {
    const std::string output = Root() + "/hold.prn";
    const Outcome printed = RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output});
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    return streamread::ReadJobStream(jobinputtest::ReadFile(output)).Setting("ATTENDEDMODE").value_or("none");
  };
  const Outcome refused = RunVerb<OptionsVerb>({"LX44", "--set", "Hold for attended printing=On"});
  EXPECT_EQ(refused.code, kExitFailure);
  EXPECT_TRUE(Has(refused.err,
                  "Hold for attended printing: On was refused: it is not available with Output destination: Basket"))
      << refused.err;
  EXPECT_EQ(attendedMode(), "OFF");
  const Outcome held =
      RunVerb<OptionsVerb>({"LX44", "--set", "Output destination=Stacker", "--set", "Hold for attended printing=On"});
  EXPECT_EQ(held.code, kExitOk) << held.err;
  EXPECT_EQ(attendedMode(), "ON");
  const Outcome basket = RunVerb<OptionsVerb>({"LX44", "--set", "Output destination=Basket"});
  EXPECT_EQ(basket.code, kExitOk) << basket.err;
  EXPECT_TRUE(Has(basket.out, "Hold for attended printing: Off (chosen by the driver's constraints, was On)\n"))
      << basket.out;
  EXPECT_EQ(attendedMode(), "OFF");
}

// The borderless choice a custom form keeps aside while it is the paper comes back only where the
// medium allows it, on every road that leaves the form (a choice, a QuickSet); a form's own setting
// gives way to a medium that does not allow it; and while a form is the paper its own setting
// stands, as the sheets show it greyed.
TEST_F(OptionsVerbTest, BorderlessFollowsTheFormAndTheMediumOnEveryRoadOffAForm) {
  const auto set = [](std::vector<std::string> sets) {
    std::vector<std::string> args = {"LX44"};
    for (const std::string& choice : sets) args.insert(args.end(), {"--set", choice});
    const Outcome outcome = RunVerb<OptionsVerb>(args);
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    return outcome;
  };
  // The current borderless option as "options" lists it (the other one may be listed unavailable).
  const auto borderlessListed = [](const char* option) {
    const std::string listing = RunVerb<OptionsVerb>({"LX44"}).out;
    const size_t feature = listing.find("\nBorderless printing\n");
    if (feature == std::string::npos) return false;
    const size_t options = feature + std::string("\nBorderless printing\n").size();
    const std::string two = listing.substr(options, listing.find('\n', listing.find('\n', options) + 1) - options);
    return Has(two, std::string("  * ") + option + "\n") || Has(two + "\n", std::string("  * ") + option + "\n");
  };
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "Plain", "500x700mm"}).code, kExitOk);
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "BL", "600x800mm", "--borderless"}).code, kExitOk);
  set({"Paper size=A4", "Media type=Photo Gloss", "Borderless printing=On"});
  set({"Paper size=Plain"});
  EXPECT_TRUE(borderlessListed("Off"));
  // The form's own setting stands while it is the paper: the tool does not change it.
  const Outcome onTheForm = RunVerb<OptionsVerb>({"LX44", "--set", "Borderless printing=On"});
  EXPECT_EQ(onTheForm.code, kExitFailure);
  EXPECT_EQ(onTheForm.err,
            "ocelctl options: Borderless printing: On was refused: the paper is the form Plain, whose own setting "
            "stands while it is the paper; Borderless printing stays Off\n");
  // The person's own choice is given back off the form only where the medium allows it.
  set({"Media type=Plain Paper"});
  const Outcome left = set({"Paper size=A4"});
  EXPECT_FALSE(Has(left.out, "Borderless printing: On")) << left.out;
  EXPECT_TRUE(borderlessListed("Off"));
  // A borderless form on plain paper prints with margins.
  set({"Paper size=BL"});
  EXPECT_TRUE(borderlessListed("Off"));
  // A QuickSet that moves the paper off a borderless form gives the person's own choice back.
  set({"Paper size=A4", "Media type=Photo Gloss", "Borderless printing=Off"});
  ASSERT_EQ(RunVerb<QuickSetVerb>({"save", "LX44", "MyA4"}).code, kExitOk);
  set({"Paper size=BL"});
  EXPECT_TRUE(borderlessListed("On"));
  const Outcome applied = RunVerb<QuickSetVerb>({"apply", "LX44", "MyA4"});
  EXPECT_EQ(applied.code, kExitOk) << applied.err;
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "\n  * A4\n"));
  EXPECT_TRUE(borderlessListed("Off"));
}

// A feature whose option is a number is listed with its range and takes a number within it; one
// outside is refused naming the range, before anything changes.
TEST_F(OptionsVerbTest, ValueFeaturesAreListedWithTheirRangesAndSetWithinThem) {
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  EXPECT_TRUE(Has(listed.out, "\nCopies = 1 (1 to 999)\n")) << listed.out;
  EXPECT_TRUE(Has(listed.out, "\nCyan-red = 0 (-50 to 50) -- waits for Advanced color adjustments: On\n"))
      << listed.out;
  const struct {
    const char* choice;
    int code;
    const char* out;
    const char* err;
  } rows[] = {
      {"Copies=3", kExitOk, "Copies: 3\n", ""},
      {"copies=999", kExitOk, "Copies: 999\n", ""},
      {"Copies=1000", kExitFailure, "", "ocelctl options: Copies takes 1 to 999, not \"1000\"\n"},
      {"Copies=two", kExitFailure, "", "ocelctl options: Copies takes 1 to 999, not \"two\"\n"},
      {"Lightness=-50", kExitOk, "Lightness: -50 (waits for Advanced color adjustments: On)\n", ""},
      {"Lightness=-51", kExitFailure, "", "ocelctl options: Lightness takes -50 to 50, not \"-51\"\n"},
      {"Scale=2000", kExitFailure, "", "ocelctl options: Scale takes 25 to 1000, not \"2000\"\n"},
  };
  for (const auto& row : rows) {
    const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", "Orientation=Landscape", "--set", row.choice});
    EXPECT_EQ(set.code, row.code) << row.choice << ": " << set.err;
    EXPECT_TRUE(Has(set.out, row.out)) << row.choice << ": " << set.out;
    EXPECT_EQ(set.err, row.err) << row.choice;
  }
  // A refused number stored nothing: the last stored copies stand.
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "\nCopies = 999 (1 to 999)\n"));
}

// A choice that counts only once another is made says so, on --set and in the listing, until the
// switch is on.
TEST_F(OptionsVerbTest, AChoiceThatWaitsForItsSwitchSaysSo) {
  const Outcome waiting = RunVerb<OptionsVerb>({"LX44", "--set", "Target paper=A3", "--set", "Scale=50"});
  EXPECT_EQ(waiting.code, kExitOk) << waiting.err;
  EXPECT_EQ(waiting.out,
            "Target paper: A3 (waits for Resizing options: Print document on)\n"
            "Scale: 50 (waits for Resizing options: % of actual size)\n"
            "printing preferences of LX44 stored\n");
  EXPECT_TRUE(
      Has(RunVerb<OptionsVerb>({"LX44"}).out, "\nTarget paper -- waits for Resizing options: Print document on\n"));
  const Outcome on = RunVerb<OptionsVerb>({"LX44", "--set", "Resizing options=Print document on"});
  EXPECT_EQ(on.code, kExitOk) << on.err;
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  EXPECT_TRUE(Has(listed.out, "\nTarget paper\n")) << listed.out;
  EXPECT_TRUE(Has(listed.out, "\nScale = 50 (25 to 1000) -- waits for Resizing options: % of actual size\n"))
      << listed.out;
  // How a borderless page fills the paper counts once the page is borderless, on a medium that
  // offers it.
  const Outcome mode = RunVerb<OptionsVerb>({"LX44", "--set", "Borderless mode=Manually"});
  EXPECT_EQ(mode.code, kExitOk) << mode.err;
  EXPECT_EQ(mode.out,
            "Borderless mode: Manually (waits for Borderless printing: On)\n"
            "printing preferences of LX44 stored\n");
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "\nBorderless mode -- waits for Borderless printing: On\n"));
  const Outcome borderless =
      RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Photo Gloss", "--set", "Borderless printing=On"});
  EXPECT_EQ(borderless.code, kExitOk) << borderless.err;
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44"}).out, "\nBorderless mode\n"));
}

// What a feature or option does is said where it is listed when its name does not say it; a
// feature that follows another is not chosen apart.
TEST_F(OptionsVerbTest, TheListingSaysWhatChoicesDoAndMediaGroupFollowsTheMedium) {
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  for (const char* line :
       {"\n    Custom -- the print quality level and print mode as chosen apart; the preview names it\n",
        "\nAutorotate -- whether a program's print ticket lets the page be turned; the job turns pages by Rotation\n",
        "\n    Automatic rotation -- the driver turns a page by a quarter when it then fits the roll\n",
        "\nCalibration in use -- follows Color management, for print tickets; the job takes Color management\n",
        "\nMedia group -- follows Media type\n"}) {
    EXPECT_TRUE(Has(listed.out, line)) << line;
  }
  const Outcome group = RunVerb<OptionsVerb>({"LX44", "--set", "Media group=Photo"});
  EXPECT_EQ(group.code, kExitFailure);
  EXPECT_EQ(group.err, "ocelctl options: Media group follows Media type: it is not chosen apart\n");
  EXPECT_EQ(RunVerb<OptionsVerb>({"LX44"}).out, listed.out);
}

// A job kept under a PIN takes its PIN with the choice; without a usable one the choice is refused
// naming the rule, and nothing is stored. The PIN is never repeated.
TEST_F(OptionsVerbTest, StoringUnderAPinTakesThePinWithTheChoice) {
  const Outcome none = RunVerb<OptionsVerb>({"LX44", "--set", "Job storage=Store with PIN"});
  EXPECT_EQ(none.code, kExitFailure);
  EXPECT_EQ(none.err,
            "ocelctl options: Job storage: Store with PIN needs its PIN: --pin with 4 digits, the first not 0\n");
  for (const char* bad : {"0123", "12a4", "1234567890", ""}) {
    const Outcome refused = RunVerb<OptionsVerb>({"LX44", "--set", "Job storage=Store with PIN", "--pin", bad});
    EXPECT_EQ(refused.code, kExitUsage) << bad;
    EXPECT_TRUE(Has(refused.err, "for --pin: expected 4 digits, the first not 0")) << bad;
  }
  EXPECT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Orientation=Landscape", "--pin", "4321"}).code, kExitFailure);
  const Outcome kept = RunVerb<OptionsVerb>({"LX44", "--set", "Job storage=Store with PIN", "--pin", "4321"});
  EXPECT_EQ(kept.code, kExitOk) << kept.err;
  EXPECT_EQ(kept.out, "Job storage: Store with PIN\nprinting preferences of LX44 stored\n");
  // The stored PIN goes with the job.
  std::vector<BYTE> devmode;
  std::vector<std::string> notKept;
  ASSERT_EQ(OptionsVerb::JobDevmode("LX44", {}, devmode, notKept), "");
  const _TOemPdev record = rendertest::RenderRecordOf(u"LX44", devmode);
  EXPECT_EQ(record.m_dwPrivacyLevel, 4u);
  EXPECT_EQ(std::u16string(record.m_wszPrivacyPin), u"4321");
  // Chosen again later, the stored PIN serves.
  EXPECT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Job storage=Store with PIN"}).code, kExitOk);
}

// A choice the sheets do not offer for this printer is listed unavailable, its feature saying what
// it is for, and refused naming why: the EPS preview away from the maker's large-format port, the
// preview before printing away from a USB or network port, the TrueType font's substitution on a
// printer without fonts of its own, and the model check, which only the sheets' OK carries out.
// Nothing is stored.
TEST_F(OptionsVerbTest, AChoiceTheSheetsDoNotOfferIsRefusedNamingWhy) {
  const struct {
    std::string choice;
    std::string listed;  // the feature's lines with its note
    std::string why;
  } rows[] = {
      {"Preview as EPS=On",
       "\nPreview as EPS -- the job asks the printer for an EPS preview; offered for a printer on the maker's "
       "large-format port\n    On (unavailable)\n  * Off\n",
       "Preview as EPS: On was refused: it is offered only for a printer on the maker's large-format port; Preview "
       "as EPS stays Off"},
      {"TrueType font=Substitute with device font",
       "\nTrueType font -- prints a TrueType font with the printer's own font the font substitution names; for "
       "printers with fonts of their own\n    Substitute with device font (unavailable)\n  * Download as bitmap\n",
       "TrueType font: Substitute with device font was refused: the printer has no fonts of its own: its jobs print "
       "every font as the document draws it; TrueType font stays Download as bitmap"},
      {"Show preview before printing=On",
       "\nShow preview before printing -- opens the preview before the job is printed; offered for a printer on a "
       "USB or network port\n    On (unavailable)\n  * Off\n",
       "Show preview before printing: On was refused: it is offered only for a printer on a USB or network port; "
       "Show preview before printing stays Off"},
      {"Check printer model=Ask the printer",
       "\nCheck printer model -- which model's data the driver uses: its own or the one the printer reports; chosen "
       "on the printing preferences' pages\n    LX44 (unavailable)\n    Ask the printer (unavailable)\n  * Standard "
       "model\n",
       "Check printer model: Ask the printer was refused: it acts only on the printing preferences' pages, which ask "
       "the printer or change the model as they close with OK; Check printer model stays Standard model"},
  };
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  for (const auto& row : rows) {
    EXPECT_TRUE(Has(listed.out, row.listed)) << row.listed << listed.out;
    const Outcome refused = RunVerb<OptionsVerb>({"LX44", "--set", row.choice});
    EXPECT_EQ(refused.code, kExitFailure) << row.choice;
    EXPECT_TRUE(Has(refused.err, row.why)) << refused.err;
  }
  EXPECT_EQ(RunVerb<OptionsVerb>({"LX44"}).out, listed.out);
}

// On a printer of a USB port the preview before printing is offered and kept, and the job asks the
// printer to wait for the preview's answer.
TEST_F(OptionsVerbTest, ThePreviewBeforePrintingOnAUsbPortReachesTheJob) {
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44 USB", "--port", "USB001"}).code, kExitOk);
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44 USB"}).out, "USB or network port\n    On\n  * Off\n"));
  const Outcome kept = RunVerb<OptionsVerb>({"LX44 USB", "--set", "Show preview before printing=On"});
  EXPECT_EQ(kept.code, kExitOk) << kept.err;
  const std::string output = Root() + "/preview.prn";
  const Outcome printed = RunVerb<PrintVerb>(
      {std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt", "--printer", "LX44 USB", "--output", output});
  EXPECT_EQ(printed.code, kExitOk) << printed.err;
  EXPECT_EQ(streamread::ReadJobStream(jobinputtest::ReadFile(output)).Setting("PREVIEW"), "CONFIRM");
}

// On a printer of the maker's large-format port the EPS preview is offered and kept, and the job
// asks the printer for the EPS preview (the other jobs go on without one).
TEST_F(OptionsVerbTest, ThePreviewAsEpsOnTheMakersPortReachesTheJob) {
  ASSERT_TRUE(standin::AddSpoolerPort({u"LFP1", u"QXLFPORTMON.DLL", u"Large format port"}));
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44 EPS", "--port", "LFP1"}).code, kExitOk);
  EXPECT_TRUE(Has(RunVerb<OptionsVerb>({"LX44 EPS"}).out, "port\n    On\n  * Off\n"));
  const std::string job = std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt";
  const std::string output = Root() + "/eps.prn";
  const auto preview = [&] {
    const Outcome printed = RunVerb<PrintVerb>({job, "--printer", "LX44 EPS", "--output", output});
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    return streamread::ReadJobStream(jobinputtest::ReadFile(output)).Setting("PREVIEW").value_or("nothing");
  };
  EXPECT_EQ(preview(), "CONTINUE");
  const Outcome kept = RunVerb<OptionsVerb>({"LX44 EPS", "--set", "Preview as EPS=On"});
  EXPECT_EQ(kept.code, kExitOk) << kept.err;
  EXPECT_EQ(kept.out, "Preview as EPS: On\nprinting preferences of LX44 EPS stored\n");
  EXPECT_EQ(preview(), "EPS");
}

// A choice refused names what refused it as the settings stood when it was made, and says so when
// a later choice of the same command changed them.
TEST_F(OptionsVerbTest, ARefusalNamesWhatRefusedTheChoiceWhenItWasMade) {
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Plain Paper"}).code, kExitOk);
  const Outcome before =
      RunVerb<OptionsVerb>({"LX44", "--set", "Print quality=Maximum detail", "--set", "Media type=Photo Gloss"});
  EXPECT_EQ(before.code, kExitFailure);
  EXPECT_TRUE(Has(before.err,
                  "Print quality: Maximum detail was refused: it is not available with Media type: Plain Paper when "
                  "it was chosen; choose it after the settings it needs; Print quality stays Normal"))
      << before.err;
  const Outcome after =
      RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Plain Paper", "--set", "Print quality=Maximum detail"});
  EXPECT_TRUE(Has(after.err,
                  "Print quality: Maximum detail was refused: it is not available with Media type: Plain Paper; "
                  "Print quality stays Normal"))
      << after.err;
}

// The job-language gloss enhancer is listed under its own name in English and in German, and each
// of its options, chosen by the name listed, is what the job's header tells the printer.
TEST_F(OptionsVerbTest, TheGlossEnhancerIsListedByNameAndEachOptionReachesTheJob) {
  const struct {
    LANGID language;
    std::string feature;
    std::vector<std::pair<std::string, std::string>> options;  // listed name, header value
  } rows[] = {
      {1033, "Gloss enhancer", {{"Off", "OFF"}, {"Inked area", "INKEDAREA"}, {"Full page", "FULLPAGE"}}},
      {1031,
       "Glanzverst\xc3\xa4rker",  // "Glanzverstärker"
       {{"Aus", "OFF"}, {"Bedruckter Bereich", "INKEDAREA"}, {"Ganze Seite", "FULLPAGE"}}},
  };
  const std::string job = std::string(OCEL_SAMPLE_JOBS_DIR) + "/text-page.txt";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    standin::SetUserDefaultUILanguage(row.language);
    const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
    ASSERT_EQ(listed.code, kExitOk) << listed.err;
    EXPECT_FALSE(Has(listed.out, "Clip contents")) << listed.out;
    const size_t heading = listed.out.find("\n" + row.feature + "\n");
    ASSERT_NE(heading, std::string::npos) << listed.out;
    std::istringstream lines(listed.out.substr(heading + row.feature.size() + 2));
    std::set<std::string> offered;
    for (std::string line; std::getline(lines, line) && line.rfind("  ", 0) == 0;) offered.insert(line.substr(4));
    std::set<std::string> expected;
    for (const auto& [name, value] : row.options) expected.insert(name);
    EXPECT_EQ(offered, expected);
    for (const auto& [name, value] : row.options) {
      const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", row.feature + "=" + name});
      ASSERT_EQ(set.code, kExitOk) << set.err;
      const std::string output = Root() + "/gloss.prn";
      const Outcome printed = RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output});
      ASSERT_EQ(printed.code, kExitOk) << printed.err;
      EXPECT_EQ(streamread::ReadJobStream(jobinputtest::ReadFile(output)).Setting("GLOSSENHANCER"), value) << name;
    }
  }
  standin::ResetLocale();
}

// The on/off switches of the job's commands are named in the UI's language, and chosen by those names.
TEST_F(OptionsVerbTest, TheJobCommandSwitchesAreNamedInTheUisLanguage) {
  const struct {
    LANGID language;
    std::string feature;
    std::set<std::string> options;
    std::string on;
  } rows[] = {
      {1033, "Advanced color adjustments", {"Off", "On"}, "On"},
      {1031, "Erweiterte Farbanpassung", {"Aus", "Ein"}, "Ein"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    standin::SetUserDefaultUILanguage(row.language);
    const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
    ASSERT_EQ(listed.code, kExitOk) << listed.err;
    // The heading may go on with what the switch does.
    const size_t heading = listed.out.find("\n" + row.feature + " -- ");
    ASSERT_NE(heading, std::string::npos) << listed.out;
    std::istringstream lines(listed.out.substr(listed.out.find('\n', heading + 1) + 1));
    std::set<std::string> offered;
    for (std::string line; std::getline(lines, line) && line.rfind("  ", 0) == 0;) offered.insert(line.substr(4));
    EXPECT_EQ(offered, row.options);
    const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", row.feature + "=" + row.on});
    EXPECT_EQ(set.code, kExitOk) << set.err;
  }
  standin::ResetLocale();
}

// The help bubble beside borderless printing is a button of the pages that explains, not a setting:
// the listing leaves it out and it cannot be chosen.
TEST_F(OptionsVerbTest, TheBorderlessHelpBubbleIsNoSetting) {
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  ASSERT_EQ(listed.code, kExitOk) << listed.err;
  EXPECT_FALSE(Has(listed.out, "Why?")) << listed.out;
  EXPECT_FALSE(Has(listed.out, "BorderlessHelp")) << listed.out;
  EXPECT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Why?=BorderlessHelp"}).code, kExitFailure);
  EXPECT_EQ(RunVerb<OptionsVerb>({"LX44"}).out, listed.out);
}

// A custom paper as the target: the listing shows its size, which the job prints on.
TEST_F(OptionsVerbTest, ACustomTargetsSizeIsListed) {
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "Plakat", "500x700mm"}).code, kExitOk);
  ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Target paper=Plakat"}).code, kExitOk);
  const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
  EXPECT_TRUE(Has(listed.out, "\nTarget width = 500000 (0 to 1117600)")) << listed.out;
  EXPECT_TRUE(Has(listed.out, "\nTarget length = 700000 (0 to 91440000)")) << listed.out;
}

TEST(OptionsChoiceTest, AChoiceIsSplitAtItsFirstEqualsSign) {
  EXPECT_EQ(OptionsVerb::ParseChoice("a=b=c"),
            std::make_optional(std::make_pair(std::string("a"), std::string("b=c"))));
  for (const char* bad : {"a", "=b", "a=", ""}) EXPECT_FALSE(OptionsVerb::ParseChoice(bad).has_value()) << bad;
}

}  // namespace
