#include "tools/ocelctl/FormsVerb.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "standin/Locale.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/DevcapsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/forms/UserFormStore.h"

namespace {

using verbtest::Outcome;

Outcome Forms(const std::vector<std::string>& args) { return verbtest::RunVerb<FormsVerb>(args); }

TEST(FormsVerbSizeTest, SizesAreReadWithTheirUnits) {
  const struct {
    const char* text;
    bool read;
    LONG width;
    LONG length;
  } cases[] = {
      {"1100x3000mm", true, 1100000, 3000000},
      {"1100mmx3000mm", true, 1100000, 3000000},
      {"36inx48in", true, 914400, 1219200},
      {"36x48in", true, 914400, 1219200},
      {"215900umx279400um", true, 215900, 279400},
      {"215900x279400um", true, 215900, 279400},
      // Bare numbers are refused: no unit is taken for granted.
      {"215900x279400", false, 0, 0},
      {"914x3000", false, 0, 0},
      {"1100", false, 0, 0},
      {"x3000mm", false, 0, 0},
      {"0x3000mm", false, 0, 0},
      {"10x20furlong", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto size = FormsVerb::ParseFormSize(c.text);
    ASSERT_EQ(size.has_value(), c.read);
    if (!c.read) continue;
    EXPECT_EQ(size->first, c.width);
    EXPECT_EQ(size->second, c.length);
  }
}

class FormsVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    PrinterVerb printer;
    std::ostringstream out, err;
    ASSERT_EQ(printer.Run({"add", "LX44"}, out, err), kExitOk) << err.str();
  }
};

// In a region that writes a decimal comma a size is typed and shown with one, and a point is taken
// too, whatever the UI language; in the United States only the point is taken.
TEST_F(FormsVerbTest, TheRegionDecidesTheDecimalSeparator) {
  const struct {
    LANGID language;
    GEOID nation;
    std::string size;
    int code;
    std::string text;  // in the output, or in the error for a failure
  } rows[] = {
      {1031, 94, "914,4x3000mm", kExitOk, "Formular Rolle gespeichert: 914,4 x 3000,0 mm"},
      {1031, 94, "914.4x3000,5mm", kExitOk, "Formular Rolle gespeichert: 914,4 x 3000,5 mm"},
      {1031, 94, "914,4x3300mm", kExitFailure,
       "das Papier Rolle ist 3300,0 mm lang; die Einstellungen eines Auftrags fassen ein Papier bis 3276,7 mm"},
      {1033, 94, "914,4x3000mm", kExitOk, "form Rolle stored: 914,4 x 3000,0 mm"},
      {1033, 244, "914,4x3000mm", kExitUsage, "bad value \"914,4x3000mm\" for SIZE"},
      {1033, 244, "914.4x3000mm", kExitOk, "form Rolle stored: 914.4 x 3000.0 mm"},
      {1031, 244, "914,4x3000mm", kExitUsage, "ungültiger Wert \"914,4x3000mm\" für SIZE"},
      {1031, 244, "914.4x2540mm", kExitOk, "Formular Rolle gespeichert: 914.4 x 2540.0 mm"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size + " " + std::to_string(row.nation));
    standin::SetUserDefaultUILanguage(row.language);
    standin::SetUserGeoID(row.nation);
    const Outcome outcome = Forms({"add", "LX44", "Rolle", row.size});
    EXPECT_EQ(outcome.code, row.code) << outcome.out << outcome.err;
    EXPECT_TRUE(verbtest::Has(row.code == kExitOk ? outcome.out : outcome.err, row.text)) << outcome.out << outcome.err;
  }
  standin::ResetLocale();
}

// The user's forms as stored, read back from the printer's store.
std::vector<UserFormStore::Form> StoredForms(const std::string& printerName) {
  const std::u16string wide = Utf8ToWide(printerName);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(wide.c_str()), &printer, nullptr)) return {};
  std::vector<UserFormStore::Form> forms = UserFormStore(printer).Forms();
  ClosePrinter(printer);
  return forms;
}

std::string Described(const std::vector<UserFormStore::Form>& forms) {
  std::string text;
  for (const UserFormStore::Form& form : forms) {
    text += WideToUtf8(form.name) + " " + std::to_string(form.width) + "x" + std::to_string(form.length) + " id " +
            std::to_string(form.optionId) + ";";
  }
  return text;
}

// Every verb of the user's forms in every region the documentation lists, in the region's own UI
// language (English where the tool has none): a size typed as the region writes it is stored as
// typed, listed so, taken again unchanged without the editor asking to replace it, replaced after
// it asks, and deleted; each outcome read back from the store.
TEST_F(FormsVerbTest, EveryVerbKeepsTheStoredFormInEveryRegion) {
  const struct {
    GEOID nation;
    LANGID language;
  } regions[] = {{94, 1031},  {14, 3079}, {84, 1036},  {217, 3082}, {118, 1040}, {176, 1043},
                 {193, 2070}, {21, 2067}, {244, 1033}, {242, 2057}, {223, 2055}, {39, 4105}};
  for (const auto& region : regions) {
    SCOPED_TRACE("region " + std::to_string(region.nation) + ", language " + std::to_string(region.language));
    standin::SetUserDefaultUILanguage(region.language);
    standin::SetUserGeoID(region.nation);
    const bool comma = region.nation != 244 && region.nation != 242 && region.nation != 223 && region.nation != 39;
    const auto typed = [comma](std::string text) {
      if (comma) std::replace(text.begin(), text.end(), '.', ',');
      return text;
    };
    const std::string replaceQuestion = PRIMARYLANGID(region.language) == LANG_GERMAN
                                            ? "Ein benutzerdefiniertes Papier dieses Namens existiert. Ersetzen?"
                                            : "A custom paper of this name exists. Replace it?";
    const struct {
      std::vector<std::string> args;
      bool asked;  // the editor asked to replace the form
      std::string stored;
    } steps[] = {
        {{"add", "LX44", "Rolle", typed("914.4x3000mm")}, false, "Rolle 914400x3000000 id 1000;"},
        {{"add", "LX44", "Rolle", typed("914.4x3000mm")}, false, "Rolle 914400x3000000 id 1000;"},
        {{"add", "LX44", "R2", typed("36x100.5in")}, false, "Rolle 914400x3000000 id 1000;R2 914400x2552700 id 1001;"},
        {{"add", "LX44", "R2", typed("36x100.5in")}, false, "Rolle 914400x3000000 id 1000;R2 914400x2552700 id 1001;"},
        {{"add", "LX44", "Rolle", typed("610.5x1000mm")},
         true,
         "Rolle 610500x1000000 id 1000;R2 914400x2552700 id 1001;"},
        {{"delete", "LX44", "Rolle"}, false, "R2 914400x2552700 id 1001;"},
        {{"delete", "LX44", "R2"}, false, ""},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.args[0] + " " + step.args[2] + (step.args.size() > 3 ? " " + step.args[3] : ""));
      const Outcome outcome = Forms(step.args);
      EXPECT_EQ(outcome.code, kExitOk) << outcome.out << outcome.err;
      EXPECT_EQ(verbtest::Has(outcome.err, replaceQuestion), step.asked) << outcome.err;
      EXPECT_EQ(Described(StoredForms("LX44")), step.stored);
      if (step.args[0] != "add" || step.args[2] != "R2") continue;
      const Outcome listed = Forms({"list", "LX44"});
      EXPECT_TRUE(verbtest::Has(listed.out, "  R2  " + typed("914.4 x 2552.7 mm"))) << listed.out;
    }
  }
  standin::ResetLocale();
}

// The user's forms go through the driver's custom paper editor: its limits, its swap of a width
// above the length, its question before a replacement (answered yes) and its refusals.
TEST_F(FormsVerbTest, FormsAreAddedListedAndDeletedThroughTheEditor) {
  const struct {
    std::vector<std::string> args;
    int code;
    std::string text;    // in the output, or in the error for a failure
    std::string driver;  // what the driver said, in the error stream
  } steps[] = {
      {{"add", "LX44", "Banner", "1100x3000mm"}, kExitOk, "form Banner stored: 1100.0 x 3000.0 mm, id 1000\n", ""},
      {{"add", "LX44", "Poster", "600x900mm", "--borderless"},
       kExitOk,
       "form Poster stored: 600.0 x 900.0 mm, id 1001, borderless\n",
       ""},
      // The same name replaces the form, under its id, once the editor has asked.
      {{"add", "LX44", "Poster", "610x910mm"},
       kExitOk,
       "form Poster stored: 610.0 x 910.0 mm, id 1001\n",
       "the driver says: A custom paper of this name exists. Replace it?\n"},
      {{"add", "LX44", "Wide", "900x600mm"},
       kExitOk,
       "form Wide stored: 600.0 x 900.0 mm, id 1002\n",
       "the driver says: The width is larger than the length. Swap them?\n"},
      // The editor keeps each side within the printer's limits.
      {{"add", "LX44", "Huge", "1200x3000mm"}, kExitOk, "form Huge stored: 1117.6 x 3000.0 mm, id 1003\n", ""},
      // A paper longer than a job's settings hold is not made: it could not be printed at its length.
      {{"add", "LX44", "Banner 10m", "914x10000mm"}, kExitFailure, "the paper Banner 10m is 10000.0 mm long", ""},
      {{"add", "LX44", "Banner 10m", "914x10000mm", "--server"}, kExitFailure, "was not stored", ""},
      // Measured as the form is stored, a side a job holds rounded up to the tenth of a millimetre.
      {{"add", "LX44", "Edge", "1100x3276.75mm"}, kExitFailure, "the paper Edge is 3276.8 mm long", ""},
      {{"add", "LX44", "Edge", "1100x3276.701mm", "--server"}, kExitFailure, "the paper Edge is 3276.8 mm long", ""},
      {{"add", "LX44", "Roll", "24x36in"}, kExitOk, "form Roll stored: 609.6 x 914.4 mm, id 1004\n", ""},
      {{"add", "LX44", "Odd", "big"}, kExitUsage, "bad value \"big\" for SIZE", ""},
      {{"add", "LX44", "  custom ", "200x300mm"},
       kExitFailure,
       "does not save a paper named \"  custom \": a name is needed, and not the editor's default name",
       ""},
      // The printer's own papers keep their names.
      {{"add", "LX44", "a4", "200x300mm"},
       kExitFailure,
       "does not save a paper named \"a4\": it is the name of one of the printer's own papers",
       ""},
      {{"add", "LX44", "Oversize: Letter", "300x400mm"},
       kExitFailure,
       "does not save a paper named \"Oversize: Letter\": it is the name of one of the printer's oversize papers",
       ""},
      {{"add", "LX44", "Shared", "500x700mm", "--server"}, kExitOk, "server form Shared added", ""},
      {{"add", "LX44", "Shared", "500x700mm"},
       kExitFailure,
       "form \"Shared\" was not saved",
       "the driver says: This paper cannot be saved.\n"},
      {{"list", "LX44"}, kExitOk, "  Poster  610.0 x 910.0 mm  id 1001\n", ""},
      {{"list", "LX44"}, kExitOk, "server forms:\n  Shared  500.0 x 700.0 mm\n", ""},
      {{"delete", "LX44", "poster"}, kExitOk, "form Poster deleted\n", ""},
      {{"delete", "LX44", "Poster"}, kExitFailure, "has no form \"Poster\" of the user", ""},
      {{"delete", "LX44", "Shared", "--server"}, kExitOk, "server form Shared deleted\n", ""},
      {{"add", "LX44", "Edge", "1100x3276.7mm"}, kExitOk, "form Edge stored: 1100.0 x 3276.7 mm", ""},
      {{"list", "Nobody"}, kExitFailure, "printer \"Nobody\" not found", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.args[0] + " " + step.args[1] + (step.args.size() > 2 ? " " + step.args[2] : ""));
    const Outcome outcome = Forms(step.args);
    EXPECT_EQ(outcome.code, step.code) << outcome.out << outcome.err;
    const std::string& where = step.code == kExitOk ? outcome.out : outcome.err;
    EXPECT_NE(where.find(step.text), std::string::npos) << where;
    EXPECT_NE(outcome.err.find(step.driver), std::string::npos) << outcome.err;
    // The delete the command was typed for is not asked back.
    EXPECT_EQ(outcome.err.find("Delete the selected entry?"), std::string::npos) << outcome.err;
  }
  const Outcome listed = Forms({"list", "LX44"});
  for (const std::string line : {"  Banner  1100.0 x 3000.0 mm  id 1000\n", "  Wide  600.0 x 900.0 mm  id 1002\n",
                                 "  Huge  1117.6 x 3000.0 mm  id 1003\n", "  Roll  609.6 x 914.4 mm  id 1004\n"}) {
    EXPECT_NE(listed.out.find(line), std::string::npos) << listed.out;
  }
  EXPECT_EQ(listed.out.find("Poster"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("Banner 10m"), std::string::npos) << listed.out;
}

// The road of a custom form: made with the tool through the editor, it is a paper of the printer
// for an application (DC_PAPERS and the others) and a job printed on it declares the size the
// editor stored in the job's stream.
TEST_F(FormsVerbTest, AJobOnACustomFormDeclaresItsSize) {
  const Outcome banner = Forms({"add", "LX44", "Banner", "1100x3000mm"});
  ASSERT_EQ(banner.code, kExitOk) << banner.err;
  // Typed in inches, wider than long: the editor swaps it.
  const Outcome wall = Forms({"add", "LX44", "Wall", "36x24in"});
  ASSERT_EQ(wall.code, kExitOk) << wall.err;
  EXPECT_EQ(wall.out, "form Wall stored: 609.6 x 914.4 mm, id 1001\n");
  const Outcome papers = verbtest::RunVerb<DevcapsVerb>({"LX44", "papers"});
  ASSERT_EQ(papers.code, kExitOk) << papers.err;
  EXPECT_NE(papers.out.find("\n1000  Banner                43.31     118.11     1100.0    3000.0\n"), std::string::npos)
      << papers.out;
  EXPECT_NE(papers.out.find("Oversize: Banner"), std::string::npos) << papers.out;

  const struct {
    const char* paper;
    double widthMm;
    double lengthMm;
  } jobs[] = {{"Banner", 1100, 3000}, {"Wall", 609.6, 914.4}};
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.paper);
    const std::string input = Root() + "/" + job.paper + ".txt";
    std::ofstream(input, std::ios::binary) << "page 1700 2500\nfill #000000 rect 72 72 144 144\n";
    const std::string output = Root() + "/" + job.paper + ".prn";
    const Outcome printed =
        verbtest::RunVerb<PrintVerb>({input, "--printer", "LX44", "--paper", job.paper, "--output", output});
    ASSERT_EQ(printed.code, kExitOk) << printed.out << printed.err;
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(jobinputtest::ReadFile(output));
    EXPECT_EQ(back.faults, std::vector<std::string>());
    // Decipoints (1/720 inch), the paper across the feed and along it, rounded up by at most a few
    // device pixels.
    const auto decipoints = [&](const char* name) { return std::atol(back.Setting(name).value_or("0").c_str()); };
    EXPECT_NEAR(decipoints("PAPERWIDTH"), job.widthMm / 25.4 * 720 + 2, 3);
    EXPECT_NEAR(decipoints("PAPERLENGTH"), job.lengthMm / 25.4 * 720 + 2, 3);
    EXPECT_EQ(back.pages.size(), 1u);
  }
}

}  // namespace
