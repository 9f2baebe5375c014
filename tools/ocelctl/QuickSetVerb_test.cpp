#include "tools/ocelctl/QuickSetVerb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "standin/CurrentUser.h"
#include "standin/Spooler.h"
#include "tools/ocelctl/ConfigVerb.h"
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
      {{"save", "LX44", "Posters"}, kExitOk, "QuickSet \"Posters\" saved (for everyone); it keeps "},
      {{"list", "LX44"}, kExitOk, "* Posters (for everyone)\n"},
      // The driver's name checks, with what it says.
      {{"save", "LX44", "photos"}, kExitFailure, "the driver says: This name belongs to another QuickSet."},
      {{"save", "LX44", "a\\b"}, kExitFailure, "at most 259 characters and no backslash"},
      {{"save", "LX44", "   "}, kExitFailure, "was not saved"},
      // Saving under a name taken by a set of one's own replaces it, as answering yes does.
      {{"save", "LX44", "POSTERS"}, kExitOk, "QuickSet \"POSTERS\" saved (for everyone); it keeps "},
      {{"list", "LX44"}, kExitOk, "* POSTERS (for everyone)\n", "  Posters"},
      {{"apply", "LX44", "photos"}, kExitOk, "QuickSets: Photos\n"},
      {{"list", "LX44"}, kExitOk, "* Photos (predefined)\n", "changed since"},
      {{"apply", "LX44", "Nope"}, kExitFailure, "no QuickSet \"Nope\"; the sets are"},
      {{"delete", "LX44", "Photos"}, kExitFailure, "\"Photos\" is predefined"},
      {{"delete", "LX44", "posters"}, kExitOk, "QuickSet \"POSTERS\" deleted\n"},
      {{"list", "LX44"}, kExitOk, "* Photos (predefined)\n", "POSTERS"},
      {{"delete", "LX44", "Posters"}, kExitFailure, "no QuickSet \"Posters\""},
      {{"list", "Nobody"}, kExitFailure, "printer \"Nobody\" not found"},
      // The paper and source the preferences hold differ from the set chosen (which records none):
      // they are the user's, which a predefined set keeps; the preferences then differ from it.
      {{"apply", "LX44", "A1 drawing, plain paper, draft"}, kExitOk, "QuickSets: A1 drawing", "Paper s"},
      {{"list", "LX44"}, kExitOk, "* A1 drawing, plain paper, draft (predefined)\n"},
      {{"list", "LX44"}, kExitOk, "your printing preferences have changed since the set marked * was chosen"},
      {{"apply", "LX44", "Poster on photo gloss, best"}, kExitOk, "QuickSets: Poster", "Paper s"},
  });
  // A paper the user then chooses leaves the set, and the list says so.
  SetOptions({"Paper size=A3"});
  Run({{{"list", "LX44"}, kExitOk, "your printing preferences have changed since the set marked * was chosen"}});
}

// A name is the driver's on every verb: the spaces around it trimmed, and every letter compared
// without regard to case as the platform compares them. A delete is not asked back.
TEST_F(QuickSetVerbTest, NamesAreTakenAsTheDriverTakesThem) {
  SetOptions({"Media type=Vellum"});
  Run({{{"save", "LX44", " Vellum set"}, kExitOk, "QuickSet \"Vellum set\" saved (for everyone); it keeps "}});
  SetOptions({"Media type=Plain Paper"});
  Run({
      // What the set changes is said to be the set's; what the constraints then change, theirs.
      {{"apply", "LX44", "  vellum SET  "},
       kExitOk,
       "QuickSets: Vellum set\nMedia type: Vellum (from the QuickSet Vellum set, was Plain Paper)\nMedia group: "
       "Technical (chosen by the driver's constraints, was Plain and bond)\n"},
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

// A set's change of a number the user types (the copies) is reported as its other changes are.
TEST_F(QuickSetVerbTest, ASetsChangeOfTheCopiesIsReported) {
  Run({{{"save", "LX44", "One copy"}, kExitOk, "saved"}});
  SetOptions({"Copies=3"});
  Run({{{"apply", "LX44", "One copy"}, kExitOk, "Copies: 1 (from the QuickSet One copy, was 3)\n"}});
}

// Every name a user's set may have is his set's on every verb: names like the data file's own
// ("Default", "Custom"), names with spaces around them, and names that differ only by letters the
// store folds together, which are one set (saving the second replaces the first).
TEST_F(QuickSetVerbTest, EveryNameOfAUsersSetIsThatSet) {
  const std::string job = Root() + "/small.txt";
  std::ofstream(job, std::ios::binary) << "page 144 144\nfill #000000 rect 36 36 72 72\n";
  // The medium a job printed with the settings named carries.
  const auto printedMedia = [&](const std::string& option, const std::string& value) {
    const std::string output = Root() + "/set.prn";
    const Outcome printed = verbtest::RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output, option, value});
    EXPECT_EQ(printed.code, kExitOk) << printed.out << printed.err;
    return streamread::ReadJobStream(jobinputtest::ReadFile(output)).Setting("MEDIAID");
  };
  const struct {
    const char* saved;  // the set's name as saved
    const char* again;  // the same set by another spelling
    const char* shown;  // the name the list then shows: the new spelling, as a replacement keeps it
  } names[] = {
      {"Default", " default ", "default"},
      {"Custom", "CUSTOM", "CUSTOM"},
      {"LineDrawings", "linedrawings", "linedrawings"},
      {"Kirmizi", "K\u0131rm\u0131z\u0131", "K\u0131rm\u0131z\u0131"},
      {"\u00b5m", "\u03bcm", "\u03bcm"},
      {"\u017ftrip", "Strip", "Strip"},
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name.saved);
    SetOptions({"Media type=Vellum"});
    Run({{{"save", "LX44", name.saved},
          kExitOk,
          std::string("QuickSet \"") + name.saved + "\" saved (for everyone); it keeps "}});
    // The other spelling is the same set: saved again, it replaces it with the new settings.
    SetOptions({"Media type=Canvas"});
    Run({{{"save", "LX44", name.again}, kExitOk, "saved (for everyone); it keeps "},
         {{"list", "LX44"}, kExitOk, std::string("* ") + name.shown + " (for everyone)\n"}});
    // One set, whatever the spellings.
    const Outcome listed = QuickSet({"list", "LX44"});
    EXPECT_EQ(listed.out.find("(for everyone)"), listed.out.rfind("(for everyone)")) << listed.out;
    SetOptions({"Media type=Plain Paper"});
    Run({{{"apply", "LX44", std::string("  ") + name.saved + "  "}, kExitOk, "Media type: Canvas (from the QuickSet"}});
    SetOptions({"Media type=Plain Paper"});
    EXPECT_EQ(printedMedia("--quickset", std::string(" ") + name.again), printedMedia("--media", "Canvas"));
    Run({{{"delete", "LX44", name.again}, kExitOk, std::string("QuickSet \"") + name.shown + "\" deleted\n"},
         {{"apply", "LX44", name.shown}, kExitFailure, "no QuickSet"}});
  }
}

// In German the predefined Photos is shown as "Fotos": a user's set named "Photos" is his own,
// saved, applied and deleted as such.
TEST_F(QuickSetVerbTest, ASetNamedLikeAPredefinedSetInAnotherLanguageIsTheUsers) {
  const auto german = [](bool on) {
    const std::vector<std::string> args =
        on ? std::vector<std::string>{"set", "LanguageID", "1031"} : std::vector<std::string>{"unset", "LanguageID"};
    ASSERT_EQ(verbtest::RunVerb<ConfigVerb>(args).code, kExitOk);
  };
  SetOptions({"Media type=Vellum"});
  german(true);
  Run({{{"save", "LX44", "Photos"}, kExitOk, "Schnelleinstellung \"Photos\" gespeichert (für alle); sie behält "},
       {{"list", "LX44"}, kExitOk, "  Fotos (vordefiniert)\n"}});
  german(false);
  SetOptions({"Media type=Plain Paper"});
  german(true);
  Run({{{"apply", "LX44", "photos"}, kExitOk, "(aus dem QuickSet Photos, vorher "},
       {{"delete", "LX44", "Photos"}, kExitOk, "Schnelleinstellung \"Photos\" gelöscht\n"},
       {{"delete", "LX44", "Fotos"}, kExitFailure, "\"Fotos\" ist vordefiniert"}});
}

// Back in English, the set saved as "Photos" under German and the predefined Photos are shown by one
// name: the name alone is refused on each road of the tool, naming both as the list shows them, and
// the name with the set's kind names each.
TEST_F(QuickSetVerbTest, ANameTwoSetsAreShownByIsTakenWithTheSetsKind) {
  SetOptions({"Media type=Vellum"});
  ASSERT_EQ(verbtest::RunVerb<ConfigVerb>({"set", "LanguageID", "1031"}).code, kExitOk);
  ASSERT_EQ(QuickSet({"save", "LX44", "Photos"}).code, kExitOk);
  ASSERT_EQ(verbtest::RunVerb<ConfigVerb>({"unset", "LanguageID"}).code, kExitOk);
  SetOptions({"Media type=Plain Paper"});
  const std::string shared =
      "is the name of 2 QuickSets: name one as the list shows it, \"Photos (predefined)\" or \"Photos (for everyone)\"";
  const std::string job = Root() + "/small.txt";
  std::ofstream(job, std::ios::binary) << "page 144 144\nfill #000000 rect 36 36 72 72\n";
  const auto printed = [&](const std::string& set) {
    const std::string output = Root() + "/set.prn";
    return verbtest::RunVerb<PrintVerb>({job, "--printer", "LX44", "--output", output, "--quickset", set});
  };
  Run({{{"list", "LX44"}, kExitOk, "  Photos (predefined)\n"},
       {{"list", "LX44"}, kExitOk, "Photos (for everyone)\n"},
       {{"apply", "LX44", "Photos"}, kExitFailure, shared},
       {{"delete", "LX44", "photos"}, kExitFailure, shared}});
  const Outcome chosen = verbtest::RunVerb<OptionsVerb>({"LX44", "--set", "QuickSets=Photos"});
  EXPECT_EQ(chosen.code, kExitFailure);
  EXPECT_TRUE(Has(chosen.err, shared)) << chosen.err;
  const Outcome refused = printed("Photos");
  EXPECT_EQ(refused.code, kExitFailure);
  EXPECT_TRUE(Has(refused.err, shared)) << refused.err;
  EXPECT_EQ(printed("Photos (for everyone)").code, kExitOk);
  SetOptions({"Media type=Plain Paper"});
  Run({{{"apply", "LX44", "photos (for everyone)"}, kExitOk, "Media type: Vellum (from the QuickSet Photos, was "},
       {{"apply", "LX44", "Photos (predefined)"}, kExitOk, "Media type: Photo Gloss (from the QuickSet Photos, was "},
       {{"delete", "LX44", "Photos (for everyone)"}, kExitOk, "QuickSet \"Photos\" deleted\n"},
       {{"apply", "LX44", "Photos"}, kExitOk, "QuickSets: Photos"}});
}

TEST_F(QuickSetVerbTest, ARestrictedUserSavesSetsOnlyHeSees) {
  ASSERT_EQ(QuickSet({"save", "LX44", "Shared"}).code, kExitOk);
  standin::SetRestrictedUser(standin::CurrentUserName(), true);
  Run({
      {{"save", "LX44", "Mine", "--for-everyone"}, kExitFailure, "only a user who may change the printer's settings"},
      {{"save", "LX44", "Mine"}, kExitOk, "QuickSet \"Mine\" saved (yours); it keeps "},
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
