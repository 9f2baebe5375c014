#include "tools/ocelctl/DevcapsVerb.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "FreshSystemRootTest.h"
#include "tools/ocelctl/CapabilitiesVerb.h"
#include "tools/ocelctl/MediaVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTable.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

Outcome Devcaps(const std::vector<std::string>& args) { return RunVerb<DevcapsVerb>(args); }

class DevcapsVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  void AddPrinter() { ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "USB001"}).code, kExitOk); }
  // The simulated device reports roll 1 and the sheet loaded, and roll 2 installed or not.
  void Report(bool roll2Installed) {
    const Outcome set =
        RunVerb<MediaVerb>({"set", "LX44", "--input", "kind=roll,index=1,width=36in,id=6", "--input",
                            "kind=sheet,index=1,width=333mm,length=444mm,id=1", "--input",
                            std::string("kind=roll,index=2,loaded=no,available=") + (roll2Installed ? "yes" : "no")});
    ASSERT_EQ(set.code, kExitOk) << set.err;
  }
  std::string Section(const std::string& capability) {
    const Outcome shown = Devcaps({"LX44", capability});
    EXPECT_EQ(shown.code, kExitOk) << shown.err;
    EXPECT_EQ(shown.err, "");
    return shown.out;
  }
};

constexpr char kAllBins[] =
    "bin  name\n"
    "257  Automatically select\n"
    "258  Sheet\n"
    "259  Tray\n"
    "400  Roll 1\n"
    "401  Roll 2\n"
    "402  Roll 3\n"
    "403  Roll 4\n"
    "404  Roll 5\n"
    "405  Roll 6\n";

TEST_F(DevcapsVerbTest, EachCapabilityIsOneTableOfWhatTheDriverAnswers) {
  AddPrinter();
  EXPECT_EQ(Section("bins"), kAllBins);
  EXPECT_EQ(Section("copies"), "copies  at most\n        999\n");
  EXPECT_EQ(Section("collate"), "collate  yes\n");
  EXPECT_EQ(Section("orientation"), "landscape  portrait turned 270 degrees\n");
  const std::string papers = Section("papers");
  // Columns as wide as their widest cell, two spaces apart; in the United States inches first.
  EXPECT_EQ(papers.substr(0, papers.find('\n')), "id    name                  width in  length in  width mm  length mm")
      << papers;
  EXPECT_TRUE(Has(papers, "\n72    Arch E                36.00     48.00      914.4     1219.2\n")) << papers;
  // The plug-in's answer: the oversize twins follow the papers.
  EXPECT_TRUE(Has(papers, "\n8241  Oversize: Super D     24.00     36.00      609.6     914.4\n")) << papers;
  const std::string ready = Section("mediaready");
  EXPECT_EQ(ready.substr(0, ready.find('\n')), "media ready");
  // The smallest paper is the narrowest custom paper the driver takes (76.2 mm), not the
  // narrowest sheet; the shortest is the shortest sheet.
  EXPECT_TRUE(Has(Section("extents"), "\nsmallest  3.00      5.50       76.2      139.7\n")) << Section("extents");
  // The largest paper is a roll's custom paper, as long as the answer carries and a job prints, not
  // the longest sheet.
  EXPECT_TRUE(Has(Section("extents"),
                  "\nlargest   44.00     129.00     1117.6    3276.7\n(3276.7 mm is the longest paper a job prints: "
                  "ocelctl forms add and print refuse a longer one)\n"))
      << Section("extents");

  // Without a capability, every table in that order.
  const Outcome all = Devcaps({"LX44"});
  ASSERT_EQ(all.code, kExitOk) << all.err;
  size_t at = 0;
  for (const std::string& capability : DevcapsVerb::CapabilityNames()) {
    const std::string table = Section(capability);
    const size_t found = all.out.find(table, at);
    EXPECT_NE(found, std::string::npos) << capability;
    at = found == std::string::npos ? at : found + table.size();
  }
}

TEST_F(DevcapsVerbTest, ASourceThePrinterReportsNotInstalledLeavesTheBinsAndCapabilitiesUntilItIsBack) {
  AddPrinter();
  EXPECT_TRUE(Has(RunVerb<CapabilitiesVerb>({"LX44"}).out, "ns0000:Roll2"));
  Report(false);
  const std::string without = Section("bins");
  EXPECT_FALSE(Has(without, "401")) << without;
  EXPECT_TRUE(Has(without, "400  Roll 1\n402  Roll 3\n")) << without;
  const Outcome capabilities = RunVerb<CapabilitiesVerb>({"LX44"});
  ASSERT_EQ(capabilities.code, kExitOk) << capabilities.err;
  EXPECT_FALSE(Has(capabilities.out, "ns0000:Roll2"));
  EXPECT_TRUE(Has(capabilities.out, "psk:Roll"));
  Report(true);
  EXPECT_EQ(Section("bins"), kAllBins);
  EXPECT_TRUE(Has(RunVerb<CapabilitiesVerb>({"LX44"}).out, "ns0000:Roll2"));
}

// The media ready are the papers the rolls the printer reports loaded take upright (as wide as the
// widest roll or narrower), each by a name of the driver's paper list; the default paper while it
// reports none.
TEST_F(DevcapsVerbTest, TheMediaReadyAreThePapersTheLoadedRollsTake) {
  AddPrinter();
  EXPECT_EQ(Section("mediaready"), "media ready\nLetter\n");
  Report(false);
  const std::string ready = Section("mediaready");
  // The names of the paper list: the second column, cells two or more spaces apart.
  std::set<std::string> names;
  std::istringstream papers(Section("papers"));
  for (std::string line; std::getline(papers, line);) {
    const size_t start = line.find_first_not_of(' ', line.find("  "));
    if (start != std::string::npos) names.insert(line.substr(start, line.find("  ", start) - start));
  }
  std::istringstream lines(ready);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "media ready");
  size_t count = 0;
  for (; std::getline(lines, line); ++count) EXPECT_EQ(names.count(line), 1u) << line;
  EXPECT_GT(count, 10u) << ready;
  // A 36-inch roll takes Arch E upright, not B0 (ISO), 1000 mm wide.
  for (const char* paper : {"Letter", "A0", "Arch E"})
    EXPECT_TRUE(Has(ready, "\n" + std::string(paper) + "\n")) << ready;
  EXPECT_FALSE(Has(ready, "\nB0 (ISO)\n")) << ready;
  EXPECT_FALSE(Has(ready, "Oversize")) << ready;
}

TEST_F(DevcapsVerbTest, TheMediaTypesAreTheModelsAndTheCustomMediaThePrintersPaperListHolds) {
  AddPrinter();
  const std::string media = Section("mediatypes");
  EXPECT_EQ(media.substr(0, media.find('\n')), "media type  name") << media;
  EXPECT_TRUE(Has(media, "\n1           Plain Paper\n")) << media;
  EXPECT_TRUE(Has(media, "\n6           Photo Gloss\n")) << media;
  // The entry that opens the pages' full list stands for no medium: an application is not offered it.
  EXPECT_FALSE(Has(media, "\n254 ")) << media;
  EXPECT_FALSE(Has(media, "All media types")) << media;
  EXPECT_EQ(Section("resolutions"),
            "resolution  across dpi  along dpi\n            300         300\n"
            "            600         600\n            1200        1200\n");
  const Outcome added = RunVerb<MediaVerb>(
      {"custom", "LX44", "--id", "0f8fad5b-d9cb-469f-a165-70867728950e", "--name", "Studio matte", "--like", "6"});
  ASSERT_EQ(added.code, kExitOk) << added.err;
  EXPECT_TRUE(Has(Section("mediatypes"), "\n10000       Studio matte\n")) << Section("mediatypes");
  const Outcome removed =
      RunVerb<MediaVerb>({"custom", "LX44", "--id", "0f8fad5b-d9cb-469f-a165-70867728950e", "--remove"});
  ASSERT_EQ(removed.code, kExitOk) << removed.err;
  EXPECT_EQ(Section("mediatypes"), media);
  // A category the driver does not list, or an identifier that is no single name, is refused.
  EXPECT_EQ(RunVerb<MediaVerb>({"custom", "LX44", "--id", "x", "--category", "OTHER"}).code, kExitUsage);
  EXPECT_EQ(RunVerb<MediaVerb>({"custom", "LX44", "--id", "..\\x"}).code, kExitUsage);
}

TEST_F(DevcapsVerbTest, ProblemsGoToTheErrorStreamWithANonZeroExit) {
  struct Row {
    std::vector<std::string> args;
    int code;
    std::string firstLine;
  };
  const Row rows[] = {
      {{"NOPE"}, kExitFailure, "ocelctl devcaps: printer \"NOPE\" not found"},
      {{"LX44", "trays"},
       kExitUsage,
       "ocelctl devcaps: unknown capability \"trays\" (one of papers, extents, bins, copies, collate, mediaready, "
       "orientation, mediatypes or resolutions)"},
      {{}, kExitUsage, "ocelctl devcaps: missing PRINTER"},
      {{"LX44", "bins", "copies"}, kExitUsage, "ocelctl devcaps: unexpected argument \"copies\""},
  };
  for (const Row& row : rows) {
    const Outcome outcome = Devcaps(row.args);
    EXPECT_EQ(outcome.code, row.code) << row.firstLine;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), row.firstLine);
  }
  std::ostringstream out, err;
  EXPECT_EQ(VerbTable::Ocelctl().Dispatch({"devcaps", "--help"}, out, err), kExitOk);
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "usage: ocelctl devcaps PRINTER [CAPABILITY]");
}

}  // namespace
