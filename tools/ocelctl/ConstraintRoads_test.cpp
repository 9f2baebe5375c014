// Each constraint of the sample printer that takes a choice away from a medium, driven through
// every road a choice comes by: "options --set", "print", a PrintTicket ("ticket --from"), an
// application's devmode whose public medium changes behind the block (converted to a ticket), the
// settings tree of the sheets, and the paper page's tree of media. Every road comes to the same
// outcome: the choice holds where the medium allows it and is taken away where it does not.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "PreferencesSheetTestSupport.h"
#include "WindowRobot.h"
#include "common/ownership/OwnedInterface.h"
#include "standin/CommonPropertySheet.h"
#include "standin/ModalDialogs.h"
#include "standin/TreeViewPage.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterTickets.h"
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

constexpr DWORD kMediaType = 4116;
constexpr DWORD kBorderlessPrinting = 4119;
constexpr WORD kPaperPage = 101;
constexpr int kMediaTypeBox = 1459;
constexpr int kPrintQualityBox = 1014;
constexpr int kBorderlessBox = 1010;
constexpr WORD kMediaTree = 243;
constexpr int kMediaTreeControl = 1575;
constexpr int kTreeOk = 1576;

// A choice a constraint of the sample decides by the medium, as each road names it.
struct Choice {
  DWORD featureId;
  const char* feature;
  const char* option;
  std::vector<std::string> printArguments;
  // The choice as a PrintTicket feature (without its closing tag), also what a ticket holding it shows.
  const char* ticketChoice;
  // What the header of a job printed with the choice names.
  const char* header;
};

const Choice kBorderless = {kBorderlessPrinting,
                            "Borderless printing",
                            "On",
                            {"--borderless"},
                            "<psf:Feature name=\"psk:PageBorderless\"><psf:Option name=\"psk:Borderless\"/>",
                            "BORDERLESSMETHOD"};
const Choice kMaximumDetail = {
    4115,
    "Print quality",
    "Maximum detail",
    {"--quality", "Maximum detail"},
    "<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"ns0000:MaximumDetail\"/>",
    "MAXDETAIL = ON"};

struct ConstraintRow {
  const char* constraints;  // the sample's constraints that decide it
  const char* media;
  const Choice* choice;
  bool allowed;
};

const ConstraintRow kRows[] = {
    {"1", "Plain Paper", &kBorderless, false},         {"31", "Photo Gloss", &kBorderless, true},
    {"31", "Coated Paper", &kBorderless, true},        {"2, 34", "Plain Paper", &kMaximumDetail, false},
    {"2, 34", "Coated Paper", &kMaximumDetail, false}, {"3", "Photo Gloss", &kMaximumDetail, true},
};

std::string Describe(const testing::TestParamInfo<size_t>& info) {
  const ConstraintRow& row = kRows[info.param];
  std::string name = std::string(row.choice->feature) + "With" + row.media;
  std::string kept;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) kept.push_back(c);
  }
  return kept;
}

class ConstraintRoadsTest : public sheettest::PreferencesSheetTest, public testing::WithParamInterface<size_t> {
 protected:
  const ConstraintRow& Row() const { return kRows[GetParam()]; }

  // Whether the stored printing preferences hold the row's choice.
  bool PreferencesHoldTheChoice() {
    PrinterTickets tickets("LX44");
    EXPECT_EQ(tickets.Open(), "");
    std::vector<BYTE> stored = tickets.Preferences();
    return OptionIn(stored, Row().choice->featureId) == OptionId(Row().choice->featureId, Row().choice->option);
  }

  void ResetPreferences() {
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Photo Gloss", "--set", "Borderless printing=Off",
                                    "--set", "Print quality=Normal"})
                  .code,
              kExitOk);
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Media type=Plain Paper"}).code, kExitOk);
    ASSERT_FALSE(PreferencesHoldTheChoice());
  }

  // The medium's PrintTicket feature, as the driver writes it.
  std::string MediaTicketFeature() {
    const std::vector<BYTE> devmode = JobDevmode({{kMediaType, Row().media}});
    PrinterTickets tickets("LX44");
    EXPECT_EQ(tickets.Open(), "");
    OwnedInterface<IXMLDOMDocument2> ticket = PrinterTickets::NewDocument();
    EXPECT_TRUE(SUCCEEDED(tickets.Provider().DevmodeToPrintTicket(devmode, ticket.get())));
    const std::string text = PrinterTickets::Text(ticket.get()).value_or("");
    const size_t start = text.find("<psf:Feature name=\"psk:PageMediaType\">");
    const size_t end = text.find("</psf:Feature>", start);
    EXPECT_NE(end, std::string::npos) << text;
    return end == std::string::npos ? "" : text.substr(start, end + std::string("</psf:Feature>").size() - start);
  }

  // Each road: whether the choice holds after it.
  bool ByOptions() {
    const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", std::string("Media type=") + Row().media, "--set",
                                              std::string(Row().choice->feature) + "=" + Row().choice->option});
    EXPECT_EQ(set.code, Row().allowed ? kExitOk : kExitFailure) << set.err;
    return PreferencesHoldTheChoice();
  }

  bool ByPrint() {
    const std::string output = Root() + "/constraint.prn";
    std::vector<std::string> args = {JobFile(), "--printer", "LX44", "--media", Row().media, "--output", output};
    args.insert(args.end(), Row().choice->printArguments.begin(), Row().choice->printArguments.end());
    const Outcome printed = RunVerb<PrintVerb>(args);
    if (printed.code != kExitOk) return false;
    return Has(sheettest::JobHeader(sheettest::FileText(output)), Row().choice->header);
  }

  bool ByTicket() {
    const std::string path = Root() + "/constraint.xml";
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\"?><psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:ns0000=\"http://schemas.corvane.com/ocel/2006/printschema/keywords\" version=\"1\">"
        << MediaTicketFeature() << Row().choice->ticketChoice << "</psf:Feature></psf:PrintTicket>";
    const Outcome read = RunVerb<TicketVerb>({"LX44", "--from", path});
    EXPECT_EQ(read.code, Row().allowed ? kExitOk : kExitFailure) << read.err;
    // A choice the driver does not take is named.
    EXPECT_EQ(Has(read.err, "not applied"), !Row().allowed) << read.err;
    return PreferencesHoldTheChoice();
  }

  // A devmode of the row's choice on photo gloss, which allows it (borderless printing's notice
  // answered).
  std::vector<BYTE> ChoiceOnPhotoGloss() {
    if (Row().choice->featureId == kBorderlessPrinting) standin::ExpectMessageBox(IDOK);
    return JobDevmode({{kMediaType, "Photo Gloss"}, {Row().choice->featureId, Row().choice->option}});
  }

  // The choice made on photo gloss, then the medium changed in the devmode's public fields, as an
  // application changes it; the devmode converted to a PrintTicket.
  bool ByApplicationDevmode() {
    std::vector<BYTE> devmode = ChoiceOnPhotoGloss();
    const std::vector<BYTE> medium = JobDevmode({{kMediaType, Row().media}});
    auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
    publicPart->dmMediaType = reinterpret_cast<const DEVMODEW*>(medium.data())->dmMediaType;
    publicPart->dmFields |= DM_MEDIATYPE;
    PrinterTickets tickets("LX44");
    EXPECT_EQ(tickets.Open(), "");
    OwnedInterface<IXMLDOMDocument2> ticket = PrinterTickets::NewDocument();
    EXPECT_TRUE(SUCCEEDED(tickets.Provider().DevmodeToPrintTicket(devmode, ticket.get())));
    const std::string text = PrinterTickets::Text(ticket.get()).value_or("");
    EXPECT_TRUE(Has(text, MediaTicketFeature())) << text;
    return Has(text, Row().choice->ticketChoice);
  }

  // The row's choice made on the paper page, as a person makes it: borderless printing ticked when
  // the box can be (its notice answered), a quality picked among those the list offers.
  void ChooseOnThePaperPage(standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kPaperPage);
    ASSERT_NE(page, nullptr);
    if (Row().choice->featureId == kBorderlessPrinting) {
      if (!IsWindowEnabled(GetDlgItem(page, kBorderlessBox))) return;
      standin::ExpectMessageBox(IDOK);
      ASSERT_TRUE(WindowRobot::Click(page, kBorderlessBox));
      return;
    }
    // An option the medium takes away is not offered: the pick finds nothing.
    static_cast<void>(WindowRobot::PickItem(GetDlgItem(page, kPrintQualityBox), Utf16(Row().choice->option)));
  }

  // The sheets opened on the devmode and driven by the step, then applied and closed with OK:
  // whether the devmode that comes back holds the row's choice.
  bool SheetsGiveBackTheChoice(std::vector<BYTE> devmode,
                               const std::function<void(standin::CommonPropertySheet&)>& steps) {
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      steps(sheet);
      ApplyAndClose(sheet);
    });
    LONG answer = 0;
    std::vector<BYTE> chosen = Prompt(devmode, &answer);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(OptionIn(chosen, kMediaType), OptionId(kMediaType, Row().media));
    return OptionIn(chosen, Row().choice->featureId) == OptionId(Row().choice->featureId, Row().choice->option);
  }

  // The medium, then the choice, on the paper page.
  bool ByPaperPage() {
    return SheetsGiveBackTheChoice(Defaults(), [&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kPaperPage);
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kMediaTypeBox), Utf16(Row().media)));
      ChooseOnThePaperPage(sheet);
    });
  }

  // The medium, then the choice, on the settings tree (a choice the tree does not list on the
  // paper page).
  bool BySettingsTree() {
    return SheetsGiveBackTheChoice(Defaults(), [&](standin::CommonPropertySheet& sheet) {
      standin::TreeViewPage* tree = SettingsTree(sheet);
      ASSERT_NE(tree, nullptr);
      ChooseOnTree(*tree, RowOf(*tree, "Media type"), Utf16(Row().media));
      const std::u16string row = RowOf(*tree, Row().choice->feature);
      if (row.empty()) {
        ChooseOnThePaperPage(sheet);
        return;
      }
      ASSERT_TRUE(WindowRobot::SelectTreeItem(tree->Tree(), row));
      // An option the medium takes away is not offered: the pick finds nothing.
      static_cast<void>(WindowRobot::PickItem(tree->Choices(), Utf16(Row().choice->option)));
    });
  }

  // The choice made on photo gloss, then the medium picked in the paper page's tree of media.
  bool ByMediaTree() {
    return SheetsGiveBackTheChoice(ChoiceOnPhotoGloss(), [&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kPaperPage);
      ASSERT_NE(page, nullptr);
      standin::ExpectDialog(kMediaTree, [&](const standin::ModalDialog& dialog) {
        EXPECT_TRUE(WindowRobot::SelectTreeItem(GetDlgItem(dialog.window, kMediaTreeControl), Utf16(Row().media)));
        EXPECT_TRUE(WindowRobot::Click(dialog.window, kTreeOk));
      });
      ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kMediaTypeBox), u"All media types..."));
    });
  }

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
  SCOPED_TRACE(std::string("constraint ") + row.constraints + ": " + row.choice->feature + "=" + row.choice->option +
               " with " + row.media);
  ResetPreferences();
  EXPECT_EQ(ByOptions(), row.allowed) << "options";
  ResetPreferences();
  EXPECT_EQ(ByPrint(), row.allowed) << "print";
  EXPECT_EQ(ByTicket(), row.allowed) << "ticket";
  ResetPreferences();
  EXPECT_EQ(ByApplicationDevmode(), row.allowed) << "an application's devmode";
  EXPECT_EQ(ByPaperPage(), row.allowed) << "the paper page";
  EXPECT_EQ(BySettingsTree(), row.allowed) << "the settings tree";
  EXPECT_EQ(ByMediaTree(), row.allowed) << "the tree of media";
}

INSTANTIATE_TEST_SUITE_P(SampleConstraints, ConstraintRoadsTest, testing::Range<size_t>(0, std::size(kRows)), Describe);

}  // namespace
}  // namespace constraintroads
