#include "tools/ocelctl/QuickSetVerb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "standin/CurrentUser.h"
#include "standin/Spooler.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;

Outcome QuickSet(const std::vector<std::string>& args) { return verbtest::RunVerb<QuickSetVerb>(args); }

class QuickSetVerbTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    std::ostringstream out, err;
    ASSERT_EQ(PrinterVerb().Run({"add", "LX44"}, out, err), kExitOk) << err.str();
  }
  void TearDown() override {
    standin::SetRestrictedUser(standin::CurrentUserName(), false);
    FreshSystemRootTest::TearDown();
  }
  static void SetOptions(const std::vector<std::string>& choices) {
    std::vector<std::string> args{"LX44"};
    for (const std::string& choice : choices) {
      args.push_back("--set");
      args.push_back(choice);
    }
    const Outcome set = verbtest::RunVerb<OptionsVerb>(args);
    ASSERT_EQ(set.code, kExitOk) << set.out << set.err;
  }
  struct Step {
    std::vector<std::string> args;
    int code;
    std::string text;                    // in the output, or in the error for a failure
    std::string absent = std::string();  // never in the output or the error
  };
  static void Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.args[0] + " " + (step.args.size() > 2 ? step.args[2] : std::string()));
      const Outcome outcome = QuickSet(step.args);
      EXPECT_EQ(outcome.code, step.code) << outcome.out << outcome.err;
      EXPECT_TRUE(Has(step.code == kExitOk ? outcome.out : outcome.err, step.text)) << outcome.out << outcome.err;
      if (!step.absent.empty()) {
        EXPECT_FALSE(Has(outcome.out + outcome.err, step.absent)) << outcome.out << outcome.err;
      }
    }
  }
};

TEST_F(QuickSetVerbTest, SetsAreSavedListedAppliedAndDeletedWithTheDriversChecks) {
  Run({{{"list", "LX44"}, kExitOk, "* Default settings (predefined)\n"},
       {{"list", "LX44"}, kExitOk, "  Poster on photo gloss, best (predefined)\n", "Custom"}});
  SetOptions({"Media type=Vellum", "Print quality=Fast"});
  Run({
      {{"list", "LX44"}, kExitOk, "* Default settings (predefined)\n"},
      {{"list", "LX44"}, kExitOk, "your printing preferences have changed since the set marked * was chosen"},
      {{"save", "LX44", "Posters"}, kExitOk, "QuickSet \"Posters\" saved (for everyone)\n"},
      {{"list", "LX44"}, kExitOk, "* Posters (for everyone)\n"},
      // The driver's name checks, with what it says.
      {{"save", "LX44", "photos"}, kExitFailure, "the driver says: This name belongs to another QuickSet."},
      {{"save", "LX44", "a\\b"}, kExitFailure, "at most 259 characters and no backslash"},
      {{"save", "LX44", "   "}, kExitFailure, "was not saved"},
      // Saving under a name taken by a set of one's own replaces it, as answering yes does.
      {{"save", "LX44", "POSTERS"}, kExitOk, "QuickSet \"POSTERS\" saved (for everyone)\n"},
      {{"list", "LX44"}, kExitOk, "* POSTERS (for everyone)\n", "  Posters"},
      {{"apply", "LX44", "photos"}, kExitOk, "QuickSets: Photos\n"},
      {{"list", "LX44"}, kExitOk, "* Photos (predefined)\n", "changed since"},
      {{"apply", "LX44", "Nope"}, kExitFailure, "no QuickSet \"Nope\"; the sets are"},
      {{"delete", "LX44", "Photos"}, kExitFailure, "\"Photos\" is predefined"},
      {{"delete", "LX44", "posters"}, kExitOk, "QuickSet \"POSTERS\" deleted\n"},
      {{"list", "LX44"}, kExitOk, "* Photos (predefined)\n", "POSTERS"},
      {{"delete", "LX44", "Posters"}, kExitFailure, "no QuickSet \"Posters\""},
      {{"list", "Nobody"}, kExitFailure, "printer \"Nobody\" not found"},
      // Settings stored before are no paper or source the user chose in the sheets: a predefined
      // set applies its own, and the preferences are the set's.
      {{"apply", "LX44", "A1 drawing, plain paper, draft"},
       kExitOk,
       "Paper source: Roll 1 (from the QuickSet A1 drawing, plain paper, draft, was Automatically select)\n"},
      {{"list", "LX44"}, kExitOk, "* A1 drawing, plain paper, draft (predefined)\n", "changed since"},
      {{"apply", "LX44", "Poster on photo gloss, best"},
       kExitOk,
       "Paper size: Arch E (from the QuickSet Poster on photo gloss, best, was Arch D)\n"},
      {{"list", "LX44"}, kExitOk, "* Poster on photo gloss, best (predefined)\n", "changed since"},
  });
  // A paper the user then chooses leaves the set, and the list says so.
  SetOptions({"Paper size=A3"});
  Run({{{"list", "LX44"}, kExitOk, "your printing preferences have changed since the set marked * was chosen"}});
}

// A name is the driver's on every verb: the spaces around it trimmed, and every letter compared
// without regard to case as the platform compares them. A delete is not asked back.
TEST_F(QuickSetVerbTest, NamesAreTakenAsTheDriverTakesThem) {
  SetOptions({"Media type=Vellum"});
  Run({{{"save", "LX44", " Vellum set"}, kExitOk, "QuickSet \"Vellum set\" saved (for everyone)\n"}});
  SetOptions({"Media type=Plain Paper"});
  Run({
      // What the set changes is said to be the set's.
      {{"apply", "LX44", "  vellum SET  "},
       kExitOk,
       "QuickSets: Vellum set\nMedia type: Vellum (from the QuickSet Vellum set, was Plain Paper)\n",
       "constraints"},
      {{"save", "LX44", "Fotoqualit\u00e4t"}, kExitOk, "QuickSet \"Fotoqualit\u00e4t\" saved"},
      {{"apply", "LX44", "FOTOQUALIT\u00c4T"}, kExitOk, "QuickSets: Fotoqualit\u00e4t\n"},
      {{"apply", "LX44", "\u0424\u041e\u0422\u041e"}, kExitFailure, "no QuickSet"},
      {{"save", "LX44", "\u0444\u043e\u0442\u043e"}, kExitOk, "saved"},
      {{"apply", "LX44", " \u0424\u041e\u0422\u041e"}, kExitOk, "QuickSets: \u0444\u043e\u0442\u043e\n"},
      {{"delete", "LX44", " fotoqualit\u00c4t "}, kExitOk, "QuickSet \"Fotoqualit\u00e4t\" deleted\n", "Delete"},
      {{"delete", "LX44", "VELLUM SET "}, kExitOk, "QuickSet \"Vellum set\" deleted\n", "the driver says"},
      {{"list", "LX44"}, kExitOk, "\u0444\u043e\u0442\u043e", "Vellum"},
  });
}

TEST_F(QuickSetVerbTest, ARestrictedUserSavesSetsOnlyHeSees) {
  ASSERT_EQ(QuickSet({"save", "LX44", "Shared"}).code, kExitOk);
  standin::SetRestrictedUser(standin::CurrentUserName(), true);
  Run({
      {{"save", "LX44", "Mine", "--for-everyone"}, kExitFailure, "only a user who may change the printer's settings"},
      {{"save", "LX44", "Mine"}, kExitOk, "QuickSet \"Mine\" saved (yours)\n"},
      // A printer-wide set's name is not his to take, nor the set to delete.
      {{"save", "LX44", "shared"}, kExitFailure, "the driver says: This name belongs to another QuickSet."},
      {{"delete", "LX44", "Shared"}, kExitFailure, "is a set for everyone"},
      {{"list", "LX44"}, kExitOk, "  Shared (for everyone)\n"},
      {{"list", "LX44"}, kExitOk, "* Mine (yours)\n"},
      {{"delete", "LX44", "Mine"}, kExitOk, "QuickSet \"Mine\" deleted\n"},
  });
}

// The road of a set: saved in one run of the tool, a job printed from it in another carries what a
// job with the same settings named by hand carries.
TEST_F(QuickSetVerbTest, AJobFromASetIsTheJobOfItsSettings) {
  SetOptions({"Paper size=A4", "Media type=Vellum", "Print quality=Fast"});
  ASSERT_EQ(QuickSet({"save", "LX44", "Posters"}).code, kExitOk);
  SetOptions({"Paper size=Letter", "Media type=Plain Paper", "Print quality=Normal"});

  const std::string job = Root() + "/small.txt";
  std::ofstream(job, std::ios::binary) << "page 144 144\nfill #000000 rect 36 36 72 72\n";
  const auto print = [&](std::vector<std::string> settings, const std::string& name) {
    const std::string output = Root() + "/" + name + ".prn";
    std::vector<std::string> args{job, "--printer", "LX44", "--output", output};
    args.insert(args.end(), settings.begin(), settings.end());
    const Outcome printed = verbtest::RunVerb<PrintVerb>(args);
    EXPECT_EQ(printed.code, kExitOk) << printed.out << printed.err;
    // Each job has a time stamp and a job id of its own.
    return streamread::ReadJobStream(streamread::WithJobIdentityMasked(jobinputtest::ReadFile(output)));
  };
  const streamread::JobStreamReadBack fromSet = print({"--quickset", "Posters"}, "set");
  const streamread::JobStreamReadBack byHand =
      print({"--paper", "A4", "--media", "Vellum", "--quality", "Fast"}, "hand");
  EXPECT_EQ(fromSet.faults, std::vector<std::string>());
  EXPECT_EQ(fromSet.settings, byHand.settings);
  EXPECT_EQ(fromSet.Setting("MEDIAID"), byHand.Setting("MEDIAID"));
  // A setting named beside the set is chosen over the set's value.
  const streamread::JobStreamReadBack overridden = print({"--quickset", "Posters", "--paper", "Letter"}, "over");
  EXPECT_NE(overridden.Setting("PAPERWIDTH"), fromSet.Setting("PAPERWIDTH"));
  EXPECT_EQ(overridden.Setting("MEDIAID"), fromSet.Setting("MEDIAID"));
}

}  // namespace
