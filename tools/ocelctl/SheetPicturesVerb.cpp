/*
 * Drives a printer's preferences or properties sheets without a user and writes what they show as
 * PNG files. Write checks its arguments and opens the printer, then registers a handler that
 * pictures each page while the call that opens the sheet is still running. The pop-ups of the
 * driver's layout follow, opened one by one through the controller of the preferences model. Both
 * passes add to one Pictures record, so a page or pop-up that fails is noted and the rest still go
 * on. At the end the written paths are listed and the problems reported.
 */
#include "tools/ocelctl/SheetPicturesVerb.h"

#include <windows.h>
#include <winspool.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/DebugOverrides.h"
#include "common/ownership/PrinterHandle.h"
#include "common/ownership/ScopeExit.h"
#include "common/printer/CPrinterService.h"
#include "standin/CommonPropertySheet.h"
#include "standin/Locale.h"
#include "standin/ModalDialogs.h"
#include "standin/WindowPicture.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/contract/CZoruWindowInfo.h"
#include "uiplugin/layout/CDBCLayOutTicketManager.h"
#include "uiplugin/layout/ContainerFrameTable.h"

namespace {

// A pop-up window of the layout: its container's name and the window's id and name.
struct PopupWindow {
  std::u16string container;
  WORD windowId;
  std::u16string name;
};

// Carried through the enumeration's LONG_PTR. The list is borrowed from PopupWindows, so the
// collector and the list must both outlive the EnumWindows call.
struct PopupCollector {
  std::u16string container;
  std::vector<PopupWindow>* windows;
};

// Copies id and name out of the layout's record, because the list outlives the layout object in
// PopupWindows. A window without a name gets an empty one, and its picture is then named by its id
// alone.
DWORD CollectPopupWindow(void* record, LONG_PTR userValue) {
  const auto* window = static_cast<const CZoruWindowInfo*>(record);
  auto* collector = reinterpret_cast<PopupCollector*>(userValue);
  collector->windows->push_back({collector->container, static_cast<WORD>(window->m_WindowID),
                                 window->m_WindowName != nullptr ? window->m_WindowName : u""});
  return 0;
}

// Every window of the layout's pop-up containers, in the container table's order.
std::vector<PopupWindow> PopupWindows(CPrinterService& service) {
  WCHAR dataFile[MAX_PATH] = {};
  // Unread, the path stays empty and the layout below cannot be opened, which ends the list.
  static_cast<void>(service.DWGetZDFPath(dataFile));
  CDBCLayOutTicketManager layout;
  std::vector<PopupWindow> windows;
  if (layout.SetTicket(dataFile) != ZORU_SUCCESS) return windows;
  for (const ContainerFrameRow& row : ContainerFrameTable) {
    if (row.frameKind != FrameKindPopup) continue;
    // Each window is stored with its container's name, since ShowContainerPopup later needs both
    // to open it.
    PopupCollector collector{Utf8ToWide(row.name), &windows};
    // A container without pop-up windows adds none.
    static_cast<void>(
        layout.EnumWindows(row.containerId, &CollectPopupWindow, reinterpret_cast<LONG_PTR>(&collector), FALSE));
  }
  return windows;
}

// What was written and what could not be.
struct Pictures {
  std::filesystem::path folder;
  std::vector<std::string> written;
  std::vector<std::string> problems;

  // A failure is recorded by file name and not thrown, so one unwritable picture does not end the
  // run.
  void Write(HWND window, const std::string& name) {
    const std::string path = (folder / name).string();
    if (standin::WriteWindowPng(window, path)) {
      written.push_back(path);
    } else {
      problems.push_back(ToolTexts::Text(ToolText::PictureNotWritten, {name}));
    }
  }
};

// Each page of the sheet shown in turn and pictured; the sheet then closes with Cancel.
void PicturePages(standin::CommonPropertySheet& sheet, Pictures& pictures) {
  // The index counts from 0, while file names and problems count from 1: the page at index 0
  // becomes page-1.
  for (size_t index = 0; index < sheet.Pages().size(); ++index) {
    if (!sheet.SelectPage(index)) {
      pictures.problems.push_back(ToolTexts::Text(ToolText::PageNotShown, {std::to_string(index + 1)}));
      continue;
    }
    const standin::CommonPropertySheet::Page& page = sheet.Pages()[index];
    // A tree page's window belongs to its tree object; other pages hold theirs directly.
    HWND window = page.tree != nullptr ? page.tree->Window() : page.window;
    const std::string name = SheetPicturesVerb::PictureName("page", static_cast<int>(index + 1), page.title);
    // A page whose template the resource library lacks is never made.
    if (window == nullptr) {
      pictures.problems.push_back(ToolTexts::Text(ToolText::PageWithoutWindow, {name}));
      continue;
    }
    pictures.Write(window, name);
  }
  // Reached even when pages failed, as the loop only skips them; the call that opened the sheet
  // waits for this close.
  sheet.Close(false);
}

// Each pop-up of the layout opened as the driver opens it, pictured and closed with Cancel.
void PicturePopups(CZoruConfigController& controller, Pictures& pictures) {
  CPrinterService* service = controller.GetPrinterService();
  if (service == nullptr) return;
  for (const PopupWindow& popup : PopupWindows(*service)) {
    bool shown = false;
    // Registered before the pop-up is opened, because ShowContainerPopup is modal: the handler
    // runs inside it, and EndDialog is what lets it return.
    standin::ExpectDialog(popup.windowId, [&](const standin::ModalDialog& dialog) {
      shown = true;
      pictures.Write(dialog.window, SheetPicturesVerb::PictureName("popup", popup.windowId, popup.name));
      EndDialog(dialog.window, IDCANCEL);
    });
    // Whether the pop-up showed is what the dialog hook saw, reported below.
    static_cast<void>(controller.ShowContainerPopup(popup.windowId, popup.container.c_str()));
    if (!shown) pictures.problems.push_back(ToolTexts::Text(ToolText::PopupNotShown, {std::to_string(popup.windowId)}));
    // The handler refers to this turn's locals, so none may stay registered into the next turn.
    standin::ClearModalDialogs();
  }
}

}  // namespace

std::string SheetPicturesVerb::Name() const { return m_sheets == Sheets::Preferences ? "preferences" : "properties"; }

std::string SheetPicturesVerb::Summary() const {
  return m_sheets == Sheets::Preferences ? "picture the printing preferences' pages and pop-ups as PNG files"
                                         : "picture the printer properties' pages and pop-ups as PNG files";
}

std::string SheetPicturesVerb::Usage() const {
  const std::string which = m_sheets == Sheets::Preferences
                                ? "the printing preferences of PRINTER (on the stored preferences)"
                                : "the printer properties of PRINTER (its device settings)";
  // The file name patterns told here have to match what PictureName builds.
  return "usage: ocelctl " + Name() +
         " PRINTER --png FOLDER\n\n"
         "Opens " +
         which +
         ",\n"
         "shows each page in turn and writes it into FOLDER as page-N-TITLE.png, then opens every\n"
         "pop-up dialog of the driver's layout and writes it as popup-ID-NAME.png. The sheets close\n"
         "with Cancel: no setting changes. Lists the files written.\n";
}

std::vector<Verb::Action> SheetPicturesVerb::Actions() {
  return {{"", {"PRINTER"}, {{"--png", true, false}}, Calls(&SheetPicturesVerb::Write)}};
}

// Keeps ASCII letters and digits and turns each run of other bytes into one dash, with none at
// either end. "Color & Tone!" as page 2 gives page-2-Color-Tone.png. A title with no ASCII letter
// or digit leaves just page-2.png.
std::string SheetPicturesVerb::PictureName(const std::string& kind, int number, const std::u16string& title) {
  std::string name = kind + "-" + std::to_string(number);
  std::string safe;
  for (const char each : WideToUtf8(title)) {
    const bool plain = (each >= 'a' && each <= 'z') || (each >= 'A' && each <= 'Z') || (each >= '0' && each <= '9');
    if (plain) {
      // The test runs on UTF-8 bytes, so a two-byte letter still makes a single dash: "Größe"
      // becomes "Gr-e".
      safe += each;
    } else if (!safe.empty() && safe.back() != '-') {
      safe += '-';
    }
  }
  while (!safe.empty() && safe.back() == '-') safe.pop_back();
  if (!safe.empty()) name += "-" + safe;
  return name + ".png";
}

int SheetPicturesVerb::Write(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  const std::optional<std::string> folder = args.Value("--png");
  if (!folder || folder->empty()) return report.UsageError(ToolTexts::Text(ToolText::PngFolderRequired));
  if (const auto missing = PrinterCheck::Problem(printerName)) return report.Failure(*missing);
  PreferencesModel model(printerName);
  if (const std::string problem = model.Open(); !problem.empty()) return report.Failure(problem);
  // With an error code the call reports failure instead of throwing, and a folder that already
  // exists is no error. It comes after the printer checks, so a wrong printer name leaves no new
  // folder behind.
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) return report.Failure(ToolTexts::Text(ToolText::FolderNotMade, {*folder, error.message()}));
  const std::u16string name = Utf8ToWide(printerName);
  PrinterHandle printer;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(name.c_str(), printer.put(), &access))
    return report.Failure(ToolTexts::Text(ToolText::PrinterNotOpened));
  // The pages are pictured as a user of the driver's UI language sees them: the platform's own
  // words (the tree page's About button) in that language too.
  LANGID language = 0;
  GetOverridableUILanguage(&language);
  const LANGID platformLanguage = GetUserDefaultUILanguage();
  standin::SetUserDefaultUILanguage(language);
  // Puts the platform's language back on every return below, the failing ones included.
  const ScopeExit platformLanguageBack([platformLanguage] { standin::SetUserDefaultUILanguage(platformLanguage); });
  Pictures pictures{*folder, {}, {}};
  // Has to come before the sheet is opened, since the pages are pictured inside that call.
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) { PicturePages(sheet, pictures); });
  bool opened = false;
  if (m_sheets == Sheets::Preferences) {
    std::vector<BYTE> stored = model.DevmodeBytes();
    // No output buffer is passed, so nothing chosen comes back. The Cancel that closes the sheet
    // answers IDCANCEL (2), which counts as opened; only a negative answer is a failure.
    opened = DocumentPropertiesW(nullptr, printer.get(), name.c_str(), nullptr,
                                 reinterpret_cast<DEVMODEW*>(stored.data()), DM_IN_BUFFER | DM_IN_PROMPT) >= 0;
  } else {
    opened = PrinterProperties(nullptr, printer.get()) != FALSE;
  }
  standin::ClearPropertySheets();
  // A sheet that opened but gave no picture at all counts as not shown, and the pop-ups are not
  // tried.
  if (!opened || pictures.written.empty()) return report.Failure(ToolTexts::Text(ToolText::SheetsNotShown));
  if (model.Bridge().Controller() != nullptr) PicturePopups(*model.Bridge().Controller(), pictures);
  for (const std::string& path : pictures.written) out << path << "\n";
  int code = kExitOk;
  // Files already written stay listed when something failed; the exit code is then the one the
  // last problem's report returned.
  for (const std::string& problem : pictures.problems) code = report.Failure(problem);
  return code;
}
