// Each constraint of the sample printer that decides a choice by another setting (its
// precondition's feature, a number among them: the copies), driven through every road a choice
// comes by: "options --set" in one command and in two, "print", a PrintTicket ("ticket --from"),
// a QuickSet saved and applied, an application's devmode whose public fields change behind the
// block (converted to a ticket), the pages and the settings tree of the sheets, and the paper
// page's tree of media. The two settings are named in both orders. Every road comes to the same
// outcome: the choice holds where the setting allows it and is taken away where it does not, and
// what the constraint then chooses for another feature is chosen on each road; a refusal names
// the setting that refuses it in the same words; the driver's own ticket of the outcome reads
// back unchanged. Where the roads that apply choices one by one ("options", the sheets) name the
// choice first, the setting named after it acts last.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PreferencesSheetTestSupport.h"
#include "WindowRobot.h"
#include "common/ownership/OwnedInterface.h"
#include "standin/CommonPropertySheet.h"
#include "standin/ModalDialogs.h"
#include "standin/TreeViewPage.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/QuickSetVerb.h"
#include "tools/ocelctl/TicketVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace constraintroads {
namespace {

using sheettest::ChoosePage;
using sheettest::SettingsTree;
using usertest::WindowRobot;
using verbtest::Has;
using verbtest::Outcome;
using verbtest::RunVerb;

constexpr DWORD kPaperSize = 4114;
constexpr DWORD kMediaType = 4116;
constexpr DWORD kCopies = 4235;
constexpr DWORD kBorderlessPrinting = 4119;
constexpr DWORD kPageOrder = 4226;
constexpr WORD kPaperPage = 101;
constexpr WORD kLayoutPage = 103;
constexpr int kMediaTypeBox = 1459;
constexpr WORD kMediaTree = 243;
constexpr int kMediaTreeControl = 1575;
constexpr int kTreeOk = 1576;

// How an application sets a setting in a devmode's public fields: the field copied from a devmode
// that holds the setting.
void SetMediaType(DEVMODEW& devmode, const DEVMODEW& from) {
  devmode.dmMediaType = from.dmMediaType;
  devmode.dmFields |= DM_MEDIATYPE;
}

void SetDefaultSource(DEVMODEW& devmode, const DEVMODEW& from) {
  devmode.dmDefaultSource = from.dmDefaultSource;
  devmode.dmFields |= DM_DEFAULTSOURCE;
}

void SetCollate(DEVMODEW& devmode, const DEVMODEW& from) {
  devmode.dmCollate = from.dmCollate;
  devmode.dmFields |= DM_COLLATE;
}

void SetTwoCopies(DEVMODEW& devmode, const DEVMODEW&) {
  devmode.dmCopies = 2;
  devmode.dmFields |= DM_COPIES;
}

// A setting's control on a page of the sheets: a list, or a check box in the state that makes it.
struct Control {
  WORD page;
  int id;
  int checkState;  // -1: a list
};

constexpr Control kNoControl = {0, 0, -1};
constexpr Control kMediaTypeList = {kPaperPage, kMediaTypeBox, -1};
constexpr Control kPrintQualityList = {kPaperPage, 1014, -1};

// A setting of the sample printer as each road names it.
struct Choice {
  DWORD featureId;
  const char* feature;
  const char* option;
  // How "ocelctl print" asks for it; empty: print takes it from the printing preferences.
  std::vector<std::string> printArguments;
  // The setting as a PrintTicket feature (without its closing tag), also what a ticket holding it
  // shows.
  const char* ticketChoice;
  // What the header of a job printed with it names; null: the header names nothing of it.
  const char* header;
  // Its control on the pages; kNoControl: the settings tree alone shows it.
  Control control;
  // How an application sets it in the public fields; null: they hold no such setting.
  void (*setPublicly)(DEVMODEW& devmode, const DEVMODEW& from);
};

const Choice kPlainPaper = {kMediaType,
                            "Media type",
                            "Plain Paper",
                            {"--media", "Plain Paper"},
                            "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"psk:Plain\"/>",
                            nullptr,
                            kMediaTypeList,
                            SetMediaType};
const Choice kCoatedPaper = {kMediaType,
                             "Media type",
                             "Coated Paper",
                             {"--media", "Coated Paper"},
                             "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"ns0000:CoatedPaper\"/>",
                             nullptr,
                             kMediaTypeList,
                             SetMediaType};
const Choice kPhotoGloss = {kMediaType,
                            "Media type",
                            "Photo Gloss",
                            {"--media", "Photo Gloss"},
                            "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"psk:PhotographicGlossy\"/>",
                            nullptr,
                            kMediaTypeList,
                            SetMediaType};
const Choice kPhotoSatin = {kMediaType,
                            "Media type",
                            "Photo Satin",
                            {"--media", "Photo Satin"},
                            "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"psk:PhotographicSatin\"/>",
                            nullptr,
                            kMediaTypeList,
                            SetMediaType};
const Choice kBacklitFilm = {kMediaType,
                             "Media type",
                             "Backlit Display Film",
                             {"--media", "Backlit Display Film"},
                             "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"psk:BackPrintFilm\"/>",
                             nullptr,
                             kMediaTypeList,
                             SetMediaType};
const Choice kTracingPaper = {
    kMediaType,
    "Media type",
    "Natural Tracing Paper",
    {"--media", "Natural Tracing Paper"},
    "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"ns0000:NaturalTracingPaper\"/>",
    nullptr,
    kMediaTypeList,
    SetMediaType};
const Choice kCollated = {4236,
                          "Collate",
                          "Collated",
                          {},
                          "<psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Collated\"/>",
                          nullptr,
                          {kLayoutPage, 1465, BST_CHECKED},
                          SetCollate};
const Choice kUncollated = {4236,
                            "Collate",
                            "Uncollated",
                            {},
                            "<psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Uncollated\"/>",
                            nullptr,
                            {kLayoutPage, 1465, BST_UNCHECKED},
                            SetCollate};

// A number the user types: its option is its value.
const Choice kTwoCopies = {kCopies,
                           "Copies",
                           "2",
                           {"--copies", "2"},
                           "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
                           "xsi:type=\"xsd:integer\">2</psf:Value></psf:ParameterInit>",
                           nullptr,
                           kNoControl,
                           SetTwoCopies};
// A custom form saved with borderless printing (the test's first form), whose own setting
// stands while it is the paper.
const Choice kBorderlessForm = {kPaperSize,
                                "Paper size",
                                "BL",
                                {"--paper", "BL"},
                                "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"ns0000:QX_UserForm_1000\">",
                                nullptr,
                                kNoControl,
                                nullptr};

const Choice kBorderless = {kBorderlessPrinting,
                            "Borderless printing",
                            "On",
                            {"--borderless"},
                            "<psf:Feature name=\"psk:PageBorderless\"><psf:Option name=\"psk:Borderless\"/>",
                            "BORDERLESSMETHOD",
                            {kPaperPage, 1010, BST_CHECKED},
                            nullptr};
const Choice kMaximumDetail = {
    4115,
    "Print quality",
    "Maximum detail",
    {"--quality", "Maximum detail"},
    "<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"ns0000:MaximumDetail\"/>",
    "MAXDETAIL = ON",
    kPrintQualityList,
    nullptr};
const Choice kFast = {4115,
                      "Print quality",
                      "Fast",
                      {"--quality", "Fast"},
                      "<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:Draft\"/>",
                      "EXTRAPASSES = OFF",
                      kPrintQualityList,
                      nullptr};
const Choice kBest = {4115,
                      "Print quality",
                      "Best",
                      {"--quality", "Best"},
                      "<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:High\"/>",
                      "EXTRAPASSES = ON",
                      kPrintQualityList,
                      nullptr};
const Choice kTray = {4117,
                      "Paper source",
                      "Tray",
                      {"--source", "Tray"},
                      "<psf:Feature name=\"psk:JobInputBin\"><psf:Option name=\"psk:Tray\"/>",
                      "MEDIASOURCE = TRAY",
                      {kPaperPage, 1460, -1},
                      SetDefaultSource};
const Choice kLastPageOnTop = {4226,
                               "Page order",
                               "Last page on top",
                               {"--page-order", "last"},
                               "<psf:Feature name=\"psk:JobPageOrder\"><psf:Option name=\"psk:Reverse\"/>",
                               nullptr,
                               {kLayoutPage, 1052, -1},
                               nullptr};

const Choice kFirstPageOnTop = {4226,
                                "Page order",
                                "First page on top",
                                {"--page-order", "first"},
                                "<psf:Feature name=\"psk:JobPageOrder\"><psf:Option name=\"psk:Standard\"/>",
                                nullptr,
                                {kLayoutPage, 1052, -1},
                                nullptr};

// What a quality's print mode makes of the resolution.
const Choice k300Dpi = {4123,
                        "Resolution",
                        "300 dpi",
                        {},
                        "<psf:Feature name=\"psk:PageResolution\"><psf:Option name=\"ns0000:QX_300\">",
                        "RESOLUTION = 300",
                        kNoControl,
                        nullptr};
const Choice k1200Dpi = {4123,
                         "Resolution",
                         "1200 dpi",
                         {},
                         "<psf:Feature name=\"psk:PageResolution\"><psf:Option name=\"ns0000:QX_1200\">",
                         "RESOLUTION = 1200",
                         kNoControl,
                         nullptr};

struct ConstraintRow {
  const char* constraints;  // the sample's constraints that decide it
  const Choice* given;      // the setting they read
  const Choice* choice;     // the choice they decide
  bool allowed;
  // Whether the choice holds when a road that applies choices one by one makes it before the
  // given: the given's constraints then act last.
  bool heldChosenFirst;
  // A given under which an application's devmode holds the choice before its public fields change
  // to the row's given.
  const Choice* allowing;
  // What they then choose for another feature; null: nothing.
  const Choice* follows;
  // A setting the printing preferences hold before the given changes it, and which a command names
  // first; null: none.
  const Choice* earlier;
  // A known fault that keeps a road from the row's outcome, named; the road is expected to miss it
  // until the fault is mended. Null: none. A QuickSet applied from the preferences the row starts
  // from; the driver's own ticket of the outcome read back.
  const char* quickSetFault;
  const char* readBackFault;
};

// The paper page's tree of media chooses media only: it carries the rows whose given is a medium.
// The rows start from plain paper: a choice plain paper refuses, named before the medium that
// allows it, stays refused.
const ConstraintRow kRows[] = {
    {"1", &kPlainPaper, &kBorderless, false, false, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    {"31", &kPhotoGloss, &kBorderless, true, false, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    {"31", &kCoatedPaper, &kBorderless, true, false, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    {"2, 34", &kPlainPaper, &kMaximumDetail, false, false, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    {"2, 34", &kCoatedPaper, &kMaximumDetail, false, false, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    {"3, 26", &kPhotoGloss, &kMaximumDetail, true, false, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    // Photo satin is photo medium too: coming from plain paper, the choice is given back.
    {"2, 39", &kPhotoSatin, &kMaximumDetail, true, false, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    {"6", &kBacklitFilm, &kTray, false, false, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    {"6", &kPhotoGloss, &kTray, true, true, &kPhotoGloss, nullptr, nullptr, nullptr, nullptr},
    // Leaving backlit film gives the tray back, also to a choice of the same command.
    {"6, 38", &kPlainPaper, &kTray, true, false, &kBacklitFilm, nullptr, &kBacklitFilm, nullptr, nullptr},
    {"15, 33, 28", &kPhotoGloss, &kFast, true, true, &kPhotoGloss, &k300Dpi, nullptr, nullptr, nullptr},
    {"25, 30", &kPhotoGloss, &kBest, true, true, &kPhotoGloss, &k1200Dpi, nullptr, nullptr, nullptr},
    {"19", &kTracingPaper, &kBest, true, true, &kPhotoGloss, &k1200Dpi, nullptr, nullptr, nullptr},
    {"11", &kPhotoGloss, &kCollated, true, true, &kPhotoGloss, &kFirstPageOnTop, nullptr, nullptr, nullptr},
    {"12", &kPhotoGloss, &kUncollated, true, true, &kPhotoGloss, &kLastPageOnTop, nullptr, nullptr, nullptr},
    // Their selection is made as the collation or the copies change: a page order chosen after it
    // stands, and one chosen before it gives way.
    {"11", &kCollated, &kLastPageOnTop, true, false, &kCollated, nullptr, nullptr, nullptr, nullptr},
    {"12", &kUncollated, &kFirstPageOnTop, true, false, &kUncollated, nullptr, nullptr, nullptr, nullptr},
    {"12", &kTwoCopies, &kFirstPageOnTop, true, false, &kUncollated, nullptr, nullptr, nullptr, nullptr},
    // A form's own borderless setting is taken once the medium allows it, whichever comes first.
    {"1, 31", &kPhotoGloss, &kBorderlessForm, true, true, &kPhotoGloss, &kBorderless, nullptr, nullptr, nullptr},
};

std::string Describe(const testing::TestParamInfo<size_t>& info) {
  const ConstraintRow& row = kRows[info.param];
  std::string name = std::string(row.choice->feature) + row.choice->option + "With" + row.given->option;
  if (row.earlier != nullptr) name += std::string("After") + row.earlier->option;
  std::string kept;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) kept.push_back(c);
  }
  return kept;
}

// What a road came to: whether a setting holds after it.
using Reading = std::function<bool(const Choice&)>;

class ConstraintRoadsTest : public sheettest::PreferencesSheetTest, public testing::WithParamInterface<size_t> {
 protected:
  const ConstraintRow& Row() const { return kRows[GetParam()]; }

  static std::string Setting(const Choice& choice) { return std::string(choice.feature) + "=" + choice.option; }
  // The setting as the tool's messages name it.
  static std::string Named(const Choice& choice) { return std::string(choice.feature) + ": " + choice.option; }

  // Whether the stored printing preferences hold the setting.
  bool PreferencesHold(const Choice& choice) {
    std::vector<BYTE> stored = Preferences();
    return OptionIn(stored, choice.featureId) == OptionIdOf(choice);
  }

  // The option id of a setting; a number's is its value. The ids found are kept for the test: each
  // finding builds the tool's model of the printer.
  DWORD OptionIdOf(const Choice& choice) {
    if (choice.featureId == kCopies) return static_cast<DWORD>(std::stoul(choice.option));
    DWORD& id = m_optionIds[{choice.featureId, choice.option}];
    if (id == 0) id = OptionId(choice.featureId, choice.option);
    return id;
  }

  // The setting as an element of a PrintTicket: its option closed, then its feature.
  static std::string TicketElement(const Choice& choice) {
    const std::string element = choice.ticketChoice;
    if (element.rfind("<psf:ParameterInit", 0) == 0) return element;
    const bool open = element.size() < 2 || element.compare(element.size() - 2, 2, "/>") != 0;
    return element + (open ? "</psf:Option>" : "") + "</psf:Feature>";
  }

  // The row's two settings in the order a road names them.
  std::vector<const Choice*> InOrder(bool choiceFirst) const {
    if (choiceFirst) return {Row().choice, Row().given};
    return {Row().given, Row().choice};
  }

  // What a road that applies choices one by one comes to with the row's settings in that order.
  bool HeldInOrder(bool choiceFirst) const { return choiceFirst ? Row().heldChosenFirst : Row().allowed; }

  // The printing preferences as "options" lists them.
  static std::string Listing() {
    const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
    EXPECT_EQ(listed.code, kExitOk) << listed.err;
    return listed.out;
  }

  // The stored printing preferences.
  static std::vector<BYTE> Preferences() {
    PrinterTickets tickets("LX44");
    EXPECT_EQ(tickets.Open(), "");
    return tickets.Preferences();
  }

  // Preferences that hold none of the rows' choices: two copies (which collation asks for), the
  // collation other than the row's; one copy, uncollated, where the copies are the given.
  void ResetPreferences() {
    if (!m_formAdded && (Row().choice == &kBorderlessForm || Row().given == &kBorderlessForm)) {
      ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "BL", "400x600mm", "--borderless"}).code, kExitOk);
      m_formAdded = true;
    }
    const bool copiesGiven = Row().given == &kTwoCopies;
    const bool uncollated = Row().choice == &kUncollated || Row().given == &kUncollated;
    const char* collation = uncollated && !copiesGiven ? "Collate=Collated" : "Collate=Uncollated";
    ASSERT_EQ(
        RunVerb<OptionsVerb>({"LX44", "--set", copiesGiven ? "Copies=1" : "Copies=2", "--set", "Paper size=Letter",
                              "--set", "Media type=Photo Gloss", "--set", "Borderless printing=Off", "--set",
                              "Print quality=Normal", "--set", "Paper source=Automatically select", "--set", collation})
            .code,
        kExitOk);
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Plain Paper"}).code, kExitOk);
    if (Row().earlier != nullptr) {
      ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", Setting(*Row().earlier)}).code, kExitOk);
    }
    // A page order chosen after the collation, which picked the other one.
    if (Row().choice->featureId == kPageOrder) {
      const Choice& other = Row().choice == &kLastPageOnTop ? kFirstPageOnTop : kLastPageOnTop;
      ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", Setting(other)}).code, kExitOk);
    }
    ASSERT_FALSE(PreferencesHold(*Row().choice));
  }

  // Each road: what it came to.
  // The settings in one command, in the order given; the command refuses a choice that does not
  // hold naming it, and why when it was refused as it was made.
  Reading ByOptions(bool choiceFirst) {
    std::vector<std::string> args = {"LX44"};
    if (Row().earlier != nullptr) args.insert(args.end(), {"--set", Setting(*Row().earlier)});
    for (const Choice* setting : InOrder(choiceFirst)) args.insert(args.end(), {"--set", Setting(*setting)});
    const Outcome set = RunVerb<OptionsVerb>(args);
    EXPECT_EQ(set.code, HeldInOrder(choiceFirst) ? kExitOk : kExitFailure) << set.err;
    if (!HeldInOrder(choiceFirst)) {
      EXPECT_TRUE(Has(set.err, Named(*Row().choice))) << set.err;
    }
    if (!Row().allowed && !choiceFirst) {
      EXPECT_TRUE(Has(set.err, " was refused: " + m_refusal)) << set.err;
    }
    return [this](const Choice& choice) { return PreferencesHold(choice); };
  }

  // The settings one command each, in the order given.
  Reading ByTwoCommands(bool choiceFirst) {
    if (Row().earlier != nullptr) {
      EXPECT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", Setting(*Row().earlier)}).code, kExitOk);
    }
    for (const Choice* setting : InOrder(choiceFirst)) {
      const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", Setting(*setting)});
      if (setting == Row().choice && set.code != kExitOk) {
        EXPECT_TRUE(Has(set.err, Named(*Row().choice))) << set.err;
      }
    }
    return [this](const Choice& choice) { return PreferencesHold(choice); };
  }

  // The words "options" refuses the row's choice with (the settings that refuse it), from the
  // preferences the row starts from with the given made.
  std::string Refusal() {
    EXPECT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", Setting(*Row().given)}).code, kExitOk);
    const Outcome refused = RunVerb<OptionsVerb>({"LX44", "--set", Setting(*Row().choice)});
    const std::string marker = " was refused: ";
    const size_t from = refused.err.find(marker);
    const size_t to = refused.err.find(';', from);
    EXPECT_NE(to, std::string::npos) << refused.err;
    return to == std::string::npos ? "" : refused.err.substr(from + marker.size(), to - from - marker.size());
  }

  // The driver's own ticket of the stored preferences read back into them: taken whole, and every
  // setting as it was (unless a known fault, named, changes one: preferences a ticket did not make).
  void ReadBackTheDriversOwnTicket(const char* fault = nullptr) {
    const std::string before = Listing();
    const Outcome written = RunVerb<TicketVerb>({"LX44"});
    ASSERT_EQ(written.code, kExitOk) << written.err;
    const std::string path = Root() + "/own.xml";
    std::ofstream(path, std::ios::binary) << written.out;
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", path});
    EXPECT_EQ(read.code, kExitOk) << read.err;
    EXPECT_EQ(read.err, "");
    if (fault != nullptr) {
      EXPECT_NE(Listing(), before) << "mended: " << fault;
      return;
    }
    EXPECT_EQ(Listing(), before);
  }

  // The settings a QuickSet of the sample holds.
  static bool InQuickSets(DWORD featureId) {
    for (const DWORD held : {4114u, 4115u, 4116u, 4117u, 4118u, 4136u, 4235u}) {
      if (held == featureId) return true;
    }
    return false;
  }

  // A QuickSet saved from the stored preferences: applied again to them it changes nothing, as a
  // print with it does not; applied from the preferences the row starts from, it comes to their
  // outcome where it holds the row's settings.
  Reading ByQuickSet() {
    EXPECT_EQ(RunVerb<QuickSetVerb>({"save", "LX44", "Pair"}).code, kExitOk);
    const std::string saved = Listing();
    const Outcome again = RunVerb<QuickSetVerb>({"apply", "LX44", "Pair"});
    EXPECT_EQ(again.code, kExitOk) << again.err;
    EXPECT_FALSE(Has(again.out, "from the QuickSet")) << again.out;
    EXPECT_EQ(Listing(), saved);
    const Outcome printed = RunVerb<PrintVerb>(
        {JobFile(), "--printer", "LX44", "--quickset", "Pair", "--output", Root() + "/quickset.prn"});
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    EXPECT_FALSE(Has(printed.out + printed.err, "from the QuickSet")) << printed.out << printed.err;
    if (!InQuickSets(Row().given->featureId) || !InQuickSets(Row().choice->featureId)) {
      return [this](const Choice& choice) { return PreferencesHold(choice); };
    }
    ResetPreferences();
    const Outcome applied = RunVerb<QuickSetVerb>({"apply", "LX44", "Pair"});
    EXPECT_EQ(applied.code, kExitOk) << applied.err;
    return [this](const Choice& choice) { return PreferencesHold(choice); };
  }

  // A setting print does not ask for is taken from the printing preferences. Print makes a job
  // of the settings, in its own order whatever the order given.
  Reading ByPrint(bool choiceFirst) {
    for (const Choice* setting : {Row().given, Row().choice}) {
      if (setting->printArguments.empty()) {
        EXPECT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", Setting(*setting)}).code, kExitOk);
      }
    }
    const std::string output = Root() + "/constraint.prn";
    std::vector<std::string> args = {JobFile(), "--printer", "LX44", "--output", output};
    for (const Choice* setting : InOrder(choiceFirst)) {
      args.insert(args.end(), setting->printArguments.begin(), setting->printArguments.end());
    }
    const Outcome printed = RunVerb<PrintVerb>(args);
    EXPECT_EQ(printed.code, Row().allowed ? kExitOk : kExitFailure) << printed.err;
    // A choice the driver does not take is named, with why.
    if (!Row().allowed) {
      EXPECT_TRUE(Has(printed.err, Named(*Row().choice) + " was refused: " + m_refusal)) << printed.err;
    }
    const std::string header = printed.code == kExitOk ? sheettest::JobHeader(sheettest::FileText(output)) : "";
    return [printed, header](const Choice& choice) {
      return printed.code == kExitOk && (choice.header == nullptr || Has(header, choice.header));
    };
  }

  // A ticket is converted in the driver's order whatever the order of its elements.
  Reading ByTicket(bool choiceFirst) {
    const std::string path = Root() + "/constraint.xml";
    std::ofstream ticket(path, std::ios::binary);
    ticket << "<?xml version=\"1.0\"?><psf:PrintTicket "
              "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
              "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
              "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1\">";
    for (const Choice* setting : InOrder(choiceFirst)) ticket << TicketElement(*setting);
    ticket << "</psf:PrintTicket>";
    ticket.close();
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", path});
    EXPECT_EQ(read.code, Row().allowed ? kExitOk : kExitFailure) << read.err;
    // A choice the driver does not take is named, with why in the words of the other roads.
    EXPECT_EQ(Has(read.err, "not applied"), !Row().allowed) << read.err;
    if (!Row().allowed) {
      EXPECT_TRUE(Has(read.err, "(" + m_refusal + ")")) << read.err;
    }
    EXPECT_TRUE(PreferencesHold(*Row().given));
    return [this](const Choice& choice) { return PreferencesHold(choice); };
  }

  // A devmode of the row's choice under the given that allows it (borderless printing's notice
  // answered).
  std::vector<BYTE> ChoiceAllowed() {
    if (Row().choice->featureId == kBorderlessPrinting) standin::ExpectMessageBox(IDOK);
    return JobDevmode(
        {{Row().allowing->featureId, Row().allowing->option}, {Row().choice->featureId, Row().choice->option}});
  }

  // A setting made in a devmode's public fields, as an application makes it: copied from a devmode
  // that holds it (made under another setting when one is named).
  static void SetPublicly(std::vector<BYTE>& devmode, const Choice& setting, const Choice* under = nullptr) {
    // A number is set as it is.
    if (setting.featureId == kCopies) {
      auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
      setting.setPublicly(*publicPart, *publicPart);
      return;
    }
    std::vector<std::pair<DWORD, std::string>> holdingChoices;
    if (under != nullptr) holdingChoices.emplace_back(under->featureId, under->option);
    holdingChoices.emplace_back(setting.featureId, setting.option);
    const std::vector<BYTE> holding = JobDevmode(holdingChoices);
    if (holding.empty()) return;  // the failure is reported
    setting.setPublicly(*reinterpret_cast<DEVMODEW*>(devmode.data()),
                        *reinterpret_cast<const DEVMODEW*>(holding.data()));
  }

  // The choice made where it is allowed (by the application, when the public fields hold it), then
  // the given set in the public fields; the devmode converted to a PrintTicket.
  Reading ByApplicationDevmode() {
    std::vector<BYTE> devmode;
    if (Row().choice->setPublicly != nullptr) {
      devmode = JobDevmode({{Row().allowing->featureId, Row().allowing->option}});
      SetPublicly(devmode, *Row().choice, Row().earlier != nullptr ? Row().given : nullptr);
    } else {
      devmode = ChoiceAllowed();
    }
    if (Row().allowing != Row().given) SetPublicly(devmode, *Row().given);
    PrinterTickets tickets("LX44");
    EXPECT_EQ(tickets.Open(), "");
    OwnedInterface<IXMLDOMDocument2> ticket = PrinterTickets::NewDocument();
    EXPECT_TRUE(SUCCEEDED(tickets.Provider().DevmodeToPrintTicket(devmode, ticket.get())));
    const std::string text = PrinterTickets::Text(ticket.get()).value_or("");
    EXPECT_TRUE(Has(text, Row().given->ticketChoice)) << text;
    return [text](const Choice& choice) { return Has(text, choice.ticketChoice); };
  }

  // A medium picked in the paper page's tree of media, as the list's last entry opens it.
  static void PickInTheTreeOfMedia(HWND page, const std::string& medium) {
    standin::ExpectDialog(kMediaTree, [&](const standin::ModalDialog& dialog) {
      EXPECT_TRUE(WindowRobot::SelectTreeItem(GetDlgItem(dialog.window, kMediaTreeControl), Utf16(medium)));
      EXPECT_TRUE(WindowRobot::Click(dialog.window, kTreeOk));
    });
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kMediaTypeBox), u"All media types..."));
  }

  // A setting made on its page, as a person makes it: an option picked among those the list offers
  // (a medium it does not offer picked in the tree of media; an option a constraint takes away is
  // not offered: the pick finds nothing), a check box clicked when it can be (borderless
  // printing's notice answered).
  static void ChooseOnItsPage(standin::CommonPropertySheet& sheet, const Choice& choice) {
    const HWND page = ChoosePage(sheet, choice.control.page);
    ASSERT_NE(page, nullptr);
    const HWND control = GetDlgItem(page, choice.control.id);
    if (choice.control.checkState < 0) {
      if (WindowRobot::PickItem(control, Utf16(choice.option)) || choice.featureId != kMediaType) return;
      PickInTheTreeOfMedia(page, choice.option);
      return;
    }
    if (!IsWindowEnabled(control) || IsDlgButtonChecked(page, choice.control.id) == UINT(choice.control.checkState)) {
      return;
    }
    if (choice.featureId == kBorderlessPrinting) standin::ExpectMessageBox(IDOK);
    ASSERT_TRUE(WindowRobot::Click(control));
  }

  // The sheets opened on the devmode and driven by the steps, then applied and closed with OK:
  // what the devmode that comes back holds.
  Reading SheetsGiveBack(std::vector<BYTE> devmode, const std::function<void(standin::CommonPropertySheet&)>& steps) {
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      steps(sheet);
      ApplyAndClose(sheet);
    });
    LONG answer = 0;
    std::vector<BYTE> chosen = Prompt(devmode, &answer);
    EXPECT_EQ(answer, IDOK);
    m_sheetsGaveBack = chosen;
    EXPECT_EQ(OptionIn(chosen, Row().given->featureId), OptionIdOf(*Row().given));
    return [this, chosen](const Choice& choice) mutable {
      return OptionIn(chosen, choice.featureId) == OptionIdOf(choice);
    };
  }

  // The settings on their pages in the order given, the sheets opened on the printing
  // preferences.
  Reading ByPages(bool choiceFirst) {
    return SheetsGiveBack(Preferences(), [&](standin::CommonPropertySheet& sheet) {
      for (const Choice* setting : InOrder(choiceFirst)) ChooseOnItsPage(sheet, *setting);
    });
  }

  // What the sheets gave back last stored as the printing preferences, then printed as they stand:
  // the tool reads them back as stored, and the job prints them.
  Reading ByPrintOfWhatTheSheetsStored() {
    EXPECT_TRUE(OptionsVerb::StorePreferences("LX44", m_sheetsGaveBack));
    const Outcome listed = RunVerb<OptionsVerb>({"LX44"});
    EXPECT_EQ(listed.code, kExitOk) << listed.err;
    const Outcome printed = RunVerb<PrintVerb>({JobFile(), "--printer", "LX44", "--output", Root() + "/stored.prn"});
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    EXPECT_EQ(printed.err, "");
    return [listed](const Choice& choice) {
      const std::string feature = std::string("\n") + choice.feature + "\n";
      const size_t at = listed.out.find(feature);
      if (at == std::string::npos) return false;
      size_t line = at + feature.size();
      while (line < listed.out.size() && listed.out[line] == ' ') {
        const size_t end = listed.out.find('\n', line);
        if (listed.out.compare(line, end - line, std::string("  * ") + choice.option) == 0) return true;
        if (end == std::string::npos) break;
        line = end + 1;
      }
      return false;
    };
  }

  // The given, then the choice, on the settings tree (a setting the tree does not list on its
  // page).
  Reading BySettingsTree() {
    return SheetsGiveBack(Preferences(), [&](standin::CommonPropertySheet& sheet) {
      for (const Choice* setting : {Row().given, Row().choice}) {
        standin::TreeViewPage* tree = SettingsTree(sheet);
        ASSERT_NE(tree, nullptr);
        const std::u16string row = RowOf(*tree, setting->feature);
        if (row.empty()) {
          ChooseOnItsPage(sheet, *setting);
          continue;
        }
        ASSERT_TRUE(WindowRobot::SelectTreeItem(tree->Tree(), row));
        // An option a constraint takes away is not offered: the pick finds nothing.
        static_cast<void>(WindowRobot::PickItem(tree->Choices(), Utf16(setting->option)));
      }
    });
  }

  // The choice made where it is allowed, then the medium picked in the paper page's tree of media;
  // with an earlier setting, the sheets opened on the preferences holding it, the medium picked in
  // the tree and then the choice on its page.
  Reading ByMediaTree() {
    return SheetsGiveBack(Row().earlier != nullptr ? Preferences() : ChoiceAllowed(),
                          [&](standin::CommonPropertySheet& sheet) {
                            const HWND page = ChoosePage(sheet, kPaperPage);
                            ASSERT_NE(page, nullptr);
                            PickInTheTreeOfMedia(page, Row().given->option);
                            if (Row().earlier != nullptr) ChooseOnItsPage(sheet, *Row().choice);
                          });
  }

  // The road came to the row's outcome: the choice held or taken away, and what the constraint
  // chooses for another feature chosen.
  void ExpectOutcome(const std::string& road, const Reading& holds, bool held) {
    EXPECT_EQ(holds(*Row().choice), held) << road;
    if (Row().follows != nullptr && held) {
      EXPECT_TRUE(holds(*Row().follows)) << road << ": " << Setting(*Row().follows);
    }
  }
  void ExpectOutcome(const std::string& road, const Reading& holds) { ExpectOutcome(road, holds, Row().allowed); }

  std::vector<BYTE> m_sheetsGaveBack;
  bool m_formAdded = false;
  // Option ids by feature and option name.
  std::map<std::pair<DWORD, std::string>, DWORD> m_optionIds;
  // How "options" refuses the choice under the given, for the rows that refuse it.
  std::string m_refusal;

  static std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

  // The tree's row of a feature ("Feature: option"); empty when the tree lists no such feature.
  static std::u16string RowOf(standin::TreeViewPage& tree, const std::string& feature) {
    const std::u16string label = Utf16(feature) + u": ";
    for (const std::u16string& row : tree.Rows()) {
      if (row.rfind(label, 0) == 0) return row;
    }
    return std::u16string();
  }
};

TEST_P(ConstraintRoadsTest, EveryRoadComesToTheSameOutcome) {
  const ConstraintRow& row = Row();
  SCOPED_TRACE(std::string("constraint ") + row.constraints + ": " + Setting(*row.choice) + " with " +
               Setting(*row.given) + (row.earlier != nullptr ? " after " + Setting(*row.earlier) : ""));
  if (!row.allowed) {
    ResetPreferences();
    m_refusal = Refusal();
  }
  for (const bool choiceFirst : {false, true}) {
    const std::string order = choiceFirst ? " (the choice named first)" : "";
    ResetPreferences();
    ExpectOutcome("options" + order, ByOptions(choiceFirst), HeldInOrder(choiceFirst));
    ReadBackTheDriversOwnTicket(row.readBackFault);
    ResetPreferences();
    ExpectOutcome("options in two commands" + order, ByTwoCommands(choiceFirst), HeldInOrder(choiceFirst));
    ReadBackTheDriversOwnTicket(row.readBackFault);
    ResetPreferences();
    ExpectOutcome("print" + order, ByPrint(choiceFirst));
    ResetPreferences();
    ExpectOutcome("ticket" + order, ByTicket(choiceFirst));
    ReadBackTheDriversOwnTicket();
  }
  ResetPreferences();
  ASSERT_EQ(ByOptions(false)(*row.choice), row.allowed);
  ExpectOutcome("a QuickSet", ByQuickSet(), row.allowed != (row.quickSetFault != nullptr));
  // The application sets the given in the public fields of a devmode whose block holds the choice
  // made under another setting: a page order the given selects as it changes gives way to it.
  ResetPreferences();
  ExpectOutcome("an application's devmode", ByApplicationDevmode(),
                row.allowing != row.given && row.choice->featureId == kPageOrder ? row.heldChosenFirst : row.allowed);
  // A number typed and a form have no control the harness drives.
  if (row.given->control.page == 0 || row.choice->control.page == 0) return;
  for (const bool choiceFirst : {false, true}) {
    ExpectOutcome(std::string("the pages") + (choiceFirst ? " (the choice first)" : ""), ByPages(choiceFirst),
                  HeldInOrder(choiceFirst));
  }
  if (row.choice->featureId == kPageOrder) {
    ExpectOutcome("the pages' settings printed", ByPrintOfWhatTheSheetsStored(), HeldInOrder(true));
  }
  ExpectOutcome("the settings tree", BySettingsTree());
  if (row.given->featureId == kMediaType) ExpectOutcome("the tree of media", ByMediaTree());
}

INSTANTIATE_TEST_SUITE_P(SampleConstraints, ConstraintRoadsTest, testing::Range<size_t>(0, std::size(kRows)), Describe);

}  // namespace
}  // namespace constraintroads
