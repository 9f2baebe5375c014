// Test support, included only by the tool's tests: the printing preferences of the sample printer
// as an application opens them (DocumentPropertiesW with a prompt), driven by a test's sheet
// handler; the devmode that comes back read through the driver's own model, and the header of a
// job printed with it, beside the header "ocelctl print" gives for the same settings.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "SheetPages.h"
#include "WindowRobot.h"
#include "common/devmode/PrivateDmBlock.h"
#include "standin/CommonPropertySheet.h"
#include "standin/Paths.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace sheettest {

constexpr const WCHAR* kPrinter = kSamplePrinter;

// The job-language header of a printed stream, from the job's start to the language entry, with
// what differs between two runs (the job's time stamp and id) masked.
inline std::string JobHeader(const std::string& printed) {
  const std::string stream = streamread::WithJobIdentityMasked(printed);
  const size_t start = stream.find("@PJL JOB");
  const size_t end = stream.find("@PJL ENTER LANGUAGE");
  if (start == std::string::npos || end == std::string::npos || end < start) return "";
  return stream.substr(start, end - start);
}

inline std::string FileText(const std::string& path) { return jobinputtest::ReadFile(path); }

// The controls of a dialog a person sees.
inline std::set<int> ShownControls(HWND dialog) {
  std::set<int> shown;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) shown.insert(GetDlgCtrlID(child));
  }
  return shown;
}

// Whether a window is a list box (else a combo box, for the readers below).
inline bool IsListBox(HWND list) {
  WCHAR kind[16] = {};
  GetClassNameW(list, kind, 16);
  return lstrcmpiW(kind, u"ListBox") == 0;
}

// The text of a combo box's or a list box's entry.
inline std::u16string EntryText(HWND list, LRESULT entry) {
  const bool listBox = IsListBox(list);
  const LRESULT length = SendMessageW(list, listBox ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, entry, 0);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(list, listBox ? LB_GETTEXT : CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text.data()));
  return text.substr(0, text.find(u'\0'));
}

// The text a combo box shows: its selected item's.
inline std::u16string Shown(HWND combo) {
  const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  return selected < 0 ? u"" : EntryText(combo, selected);
}

// The texts of a combo box's or a list box's entries, in the order shown.
inline std::vector<std::u16string> Entries(HWND list) {
  std::vector<std::u16string> entries;
  const LRESULT count = SendMessageW(list, IsListBox(list) ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
  for (LRESULT each = 0; each < count; ++each) entries.push_back(EntryText(list, each));
  return entries;
}

// The sample printer's sheets with what the tests read of them.
class PreferencesSheetTest : public SamplePrinterSheetTest {
 protected:
  // The driver's default devmode, without a sheet.
  std::vector<BYTE> Defaults() {
    const LONG size = DocumentPropertiesW(nullptr, printer, kPrinter, nullptr, nullptr, 0);
    EXPECT_GT(size, 0);
    std::vector<BYTE> devmode(size > 0 ? size : 0);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, kPrinter, reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                                  DM_OUT_BUFFER),
              IDOK);
    return devmode;
  }

  // The sheets opened on the devmode; the output buffer starts as a copy of it and holds what the
  // sheets gave back.
  std::vector<BYTE> Prompt(std::vector<BYTE>& devmode, LONG* answer) {
    std::vector<BYTE> out = devmode;
    *answer =
        DocumentPropertiesW(nullptr, printer, kPrinter, reinterpret_cast<DEVMODEW*>(out.data()),
                            reinterpret_cast<DEVMODEW*>(devmode.data()), DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
    return out;
  }

  // A feature's option in a devmode, as the driver's model imports it.
  DWORD OptionIn(std::vector<BYTE>& devmode, DWORD featureId) {
    auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
    EXPECT_TRUE(IsPrivateDevmodeValid(publicPart));
    if (!IsPrivateDevmodeValid(publicPart)) return 0;
    DevmodeModelBridge model;
    EXPECT_TRUE(model.Build(printer, CZoruConfigController::ModePropertySheets));
    EXPECT_TRUE(model.Load(publicPart, PrivateDmOfDevmode(publicPart), 0));
    return model.Current(featureId);
  }

  // The option id of an option's shown name, as the tool's model names it.
  static DWORD OptionId(DWORD featureId, const std::string& name) {
    PreferencesModel model("LX44");
    EXPECT_EQ(model.Open(), "");
    for (const PreferencesModel::FeatureEntry& feature : model.Features()) {
      if (feature.id != featureId) continue;
      const PreferencesModel::OptionEntry* option = PreferencesModel::FindOption(feature, name);
      return option != nullptr ? option->id : 0;
    }
    return 0;
  }

  // A feature's row picked in the tree and an option picked in its choices.
  static void ChooseOnTree(standin::TreeViewPage& tree, const std::u16string& row, const std::u16string& option) {
    ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(tree.Tree(), row));
    ASSERT_TRUE(usertest::WindowRobot::PickItem(tree.Choices(), option));
  }

  // The sheet's changes applied, and the sheet closed with OK.
  static void ApplyAndClose(standin::CommonPropertySheet& sheet) {
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(sheet.Close(true), CPSUI_OK);
  }

  // The devmode of the driver's model with the choices made.
  static std::vector<BYTE> JobDevmode(const std::vector<std::pair<DWORD, std::string>>& choices) {
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    EXPECT_EQ(OptionsVerb::JobDevmode("LX44", choices, devmode, notKept), "");
    EXPECT_TRUE(notKept.empty());
    return devmode;
  }

  // A one-page job, the text form.
  std::string JobFile() {
    const std::string job = Root() + "/hello.txt";
    std::ofstream(job, std::ios::binary) << "page 612 792\ntext 72 72 12 #000000 \"Hello\"\n";
    return job;
  }

  // The header of the job printed with the devmode, as an application prints with it.
  std::string HeaderPrintedWith(const std::vector<BYTE>& devmode) { return JobHeader(JobPrintedWith(devmode)); }

  // The byte stream of the job printed with the devmode, as an application prints with it.
  std::string JobPrintedWith(const std::vector<BYTE>& devmode) {
    std::string error;
    const std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(kPrinter, error);
    EXPECT_NE(host, nullptr) << error;
    const std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::Open(JobFile(), error, {});
    EXPECT_NE(document, nullptr) << error;
    if (host == nullptr || document == nullptr) return "";
    standin::PrintDocumentPages pages(*document);
    standin::RenderJobOptions options;
    options.documentName = u"hello.txt";
    const std::string output = Root() + "/devmode.prn";
    options.outputFile = standin::WindowsPath(output);
    standin::RenderJobResult result;
    EXPECT_TRUE(host->Print(devmode, pages, options, result)) << result.error;
    return FileText(output);
  }

  // The header of the job "ocelctl print" prints with the settings.
  std::string HeaderOfPrintCommand(const std::vector<std::string>& settings) {
    const std::string output = Root() + "/command.prn";
    std::vector<std::string> args = {JobFile(), "--printer", "LX44", "--output", output};
    args.insert(args.end(), settings.begin(), settings.end());
    const verbtest::Outcome printed = verbtest::RunVerb<PrintVerb>(args);
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    return JobHeader(FileText(output));
  }
};

}  // namespace sheettest
