/*
 * Fills and runs the modal About dialog. The opening call passes its widget as the dialog
 * parameter; the dialog procedure keeps it in one shared state at WM_INITDIALOG, and the owner,
 * callbacks, localizer and printer service are reached through it. The text lines are written once
 * at that message, while the logo is painted on each WM_DRAWITEM for its control. WM_DESTROY
 * empties the shared state again.
 */
#include "presentation/about/AboutDialog.h"

#include <strsafe.h>
#include <winspool.h>

#include <algorithm>

#include "common/ownership/FileHandle.h"
#include "common/ownership/GdiObjects.h"
#include "common/ownership/LocalBlock.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/frames/LibraryActivation.h"
#include "presentation/widgets/CZoruWidget.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"

namespace {

constexpr WORD kAboutTemplate = 929;
constexpr WORD kLogoBitmap = 164;
constexpr int kPrinterNameControl = 1663;
constexpr int kPluginLineControl = 1664;
constexpr int kFirstNoteControl = 1665;
constexpr int kSecondNoteControl = 1666;
constexpr int kCoreDescriptionControl = 1667;
constexpr int kCoreVersionControl = 1668;
constexpr int kCoreNoticeControl = 1669;
constexpr int kLogoControl = 1661;
constexpr int kOkControl = 1662;
constexpr DWORD kTitleText = 6594;
constexpr DWORD kVersionText = 195;
constexpr DWORD kFirstNoteText = 8317;
constexpr DWORD kSecondNoteText = 8318;
constexpr DWORD kTextChars = 256;
constexpr size_t kLineChars = 2 * MAX_PATH;
constexpr COLORREF kLogoTransparent = RGB(255, 255, 255);
// The notice beside the core driver's lines; it names no maker.
constexpr WCHAR kCoreDriverNotice[] = u"The core printer driver is part of the operating system.";

// The dialog open now: the widget that opened it and its logo.
struct AboutState {
  // Not owned. The modal call in ShowAboutDialog does not return before the dialog ends, so the
  // caller's widget has to live just that long. Null means no dialog is open.
  CZoruWidget* widget = nullptr;
  GdiObject<HBITMAP> logo;
};

AboutState& State() {
  static AboutState state;
  return state;
}

IZoruWidgetOwner* OwnerOf(CZoruWidget* widget) { return widget != nullptr ? widget->Notifier() : nullptr; }

IZoruConfigUICallbacksIntf* CallbacksOf(CZoruWidget* widget) {
  IZoruWidgetOwner* owner = OwnerOf(widget);
  return owner != nullptr ? owner->GetOwnerCallbacks() : nullptr;
}

// The localized text of a string id (empty when there is none).
void LoadText(DWORD id, WCHAR (&text)[kTextChars]) {
  // Callers pass uninitialised buffers, so the text is terminated first; a missing owner or
  // localizer then yields an empty string.
  text[0] = u'\0';
  IZoruWidgetOwner* owner = OwnerOf(State().widget);
  CStringLocalize* localizer = owner != nullptr ? owner->GetStringLocalizer() : nullptr;
  // A string not found leaves the text empty.
  if (localizer != nullptr) static_cast<void>(localizer->LoadStringById(&id, text, kTextChars, nullptr));
}

// The file's creation date as the calendar shows it here.
bool CreationDate(LPCWSTR path, SYSTEMTIME* date) {
  // The open fails when the file is missing or another handle has it open for writing, since only
  // reading is shared.
  FileHandle file(
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  FILETIME created{};
  FILETIME local{};
  if (!GetFileTime(file.get(), &created, nullptr, nullptr)) return false;
  // The date the user sees is the local one, as the file manager shows it.
  if (!FileTimeToLocalFileTime(&created, &local)) local = created;
  return FileTimeToSystemTime(&local, date) != FALSE;
}

bool ContainsNoCase(const std::u16string& text, const std::u16string& part) {
  auto lower = [](std::u16string value) {
    std::transform(value.begin(), value.end(), value.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
    return value;
  };
  return lower(text).find(lower(part)) != std::u16string::npos;
}

void DrawLogo(const DRAWITEMSTRUCT* item) {
  if (item == nullptr || !State().logo) return;
  BITMAP size{};
  GetObjectW(State().logo.get(), sizeof(size), &size);
  MemoryDC source(CreateCompatibleDC(item->hDC));
  if (!source) return;
  // Declared after the memory DC, so it is destroyed before it, while that DC still exists.
  SelectedObject selected(source.get(), State().logo.get());
  // The whole bitmap is stretched to the control's rectangle, and pure white source pixels are
  // skipped so the background shows through.
  TransparentBlt(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right - item->rcItem.left,
                 item->rcItem.bottom - item->rcItem.top, source.get(), 0, 0, size.bmWidth, size.bmHeight,
                 kLogoTransparent);
}

// The steps run in order of what they need: the title just the localizer, the logo the callbacks,
// the remaining lines the printer service. A missing link ends the filling there, and the dialog
// still opens with what it has.
void InitDialog(HWND dialog) {
  WCHAR title[kTextChars];
  LoadText(kTitleText, title);
  SetWindowTextW(dialog, title);
  IZoruConfigUICallbacksIntf* callbacks = CallbacksOf(State().widget);
  if (callbacks == nullptr) return;
  CPrinterService* service = callbacks->GetPrinterService();
  // The previous opening's logo goes before this one's is loaded.
  State().logo.reset(
      LoadBitmapW(reinterpret_cast<HINSTANCE>(callbacks->GetResourceInstance()), MAKEINTRESOURCEW(kLogoBitmap)));
  if (service == nullptr) return;
  WCHAR printer[MAX_PATH] = {};
  if (service->GetPrinterName(printer, MAX_PATH)) SetDlgItemTextW(dialog, kPrinterNameControl, printer);
  // A line whose version cannot be read stays empty; the dialog shows the others.
  static_cast<void>(AboutFillPluginLine(dialog, service));
  static_cast<void>(AboutFillCoreDriverLine(dialog, service));
}

}  // namespace

// Everything that can fail is gathered before the first control is written, so a FALSE result
// leaves the three controls untouched.
BOOL AboutFillPluginLine(HWND dialog, CPrinterService* service) {
  if (service == nullptr) return FALSE;
  WCHAR fileName[CPrinterService::ComponentChars] = {};
  if (!service->GetComponentFileName(fileName, u"OEMDriverFile1", u"OEMFiles")) return FALSE;
  WCHAR directory[MAX_PATH] = {};
  DWORD needed = 0;
  // Null server and environment mean this machine and its current environment. The size is in
  // bytes, not characters: 260 WCHARs are 520 bytes.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof(directory),
                                  &needed)) {
    return FALSE;
  }
  WCHAR path[MAX_PATH] = {};
  // Version 3 drivers are installed in the "3" subfolder. A path that does not fit is refused,
  // because a cut one would name a different file.
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\3\\%s", directory, fileName))) return FALSE;
  WCHAR version[MAX_PATH] = {};
  if (!service->GetVersionStringFileInfo(path, u"ProductVersion", version, MAX_PATH)) return FALSE;
  SYSTEMTIME date{};
  if (!CreationDate(path, &date)) return FALSE;
  WCHAR label[kTextChars];
  LoadText(kVersionText, label);
  WCHAR line[kLineChars] = {};
  StringCchPrintfW(line, kLineChars, u"%s: %d/%d/%d, %s", label, date.wDay, date.wMonth, date.wYear, version);
  SetDlgItemTextW(dialog, kPluginLineControl, line);
  WCHAR note[kTextChars];
  LoadText(kFirstNoteText, note);
  SetDlgItemTextW(dialog, kFirstNoteControl, note);
  LoadText(kSecondNoteText, note);
  SetDlgItemTextW(dialog, kSecondNoteControl, note);
  return TRUE;
}

BOOL AboutFillCoreDriverLine(HWND dialog, CPrinterService* service) {
  if (service == nullptr) return FALSE;
  DRIVER_INFO_3W* driver = nullptr;
  // Without a printer handle this logs "m_hPrinter is NULL".
  if (!service->getDriverInfo3Struct(&driver)) return FALSE;
  // Takes charge of the structure here, so the early returns below need no release of their own.
  const LocalBlock ownedDriver(driver);
  if (driver->pDriverPath == nullptr) return FALSE;
  const std::u16string corePath = driver->pDriverPath;
  WCHAR description[MAX_PATH] = {};
  if (!service->GetVersionStringFileInfo(corePath.c_str(), u"FileDescription", description, MAX_PATH)) return FALSE;
  // Written before the version is read: if that read fails, the description stays while the
  // version and notice controls keep their earlier text.
  SetDlgItemTextW(dialog, kCoreDescriptionControl, description);
  WCHAR version[MAX_PATH] = {};
  if (!service->GetVersionStringFileInfo(corePath.c_str(), u"ProductVersion", version, MAX_PATH)) return FALSE;
  WCHAR label[kTextChars];
  LoadText(kVersionText, label);
  WCHAR line[kLineChars] = {};
  // The file names are matched without regard to case, as the file system matches them.
  if (ContainsNoCase(corePath, u"UNIDRV.DLL")) {
    StringCchPrintfW(line, kLineChars, u"%s: %s", label, version);
  } else if (ContainsNoCase(corePath, u"PSCRIPT5.DLL")) {
    StringCchPrintfW(line, kLineChars, u"%s: 5.2 (%s)", label, version);
  }
  // For a driver matching neither name the line is still empty, which clears the control; the
  // notice below is written all the same.
  SetDlgItemTextW(dialog, kCoreVersionControl, line);
  WCHAR note[kTextChars];
  LoadText(kSecondNoteText, note);
  WCHAR notice[kLineChars] = {};
  StringCchPrintfW(notice, kLineChars, u"%s %s", kCoreDriverNotice, note);
  SetDlgItemTextW(dialog, kCoreNoticeControl, notice);
  return TRUE;
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) State().widget = reinterpret_cast<CZoruWidget*>(lParam);
  // A dialog procedure receives messages such as WM_SETFONT before WM_INITDIALOG. Without a widget
  // they go to the default handling, as do messages arriving after WM_DESTROY.
  if (State().widget == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case WM_DRAWITEM:
      if (wParam != static_cast<WPARAM>(kLogoControl)) return FALSE;
      DrawLogo(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // The dialog manager turns Escape into IDCANCEL, while the button sends its own id, 1662, so
      // both have to end the dialog.
      if (LOWORD(wParam) != IDCANCEL && LOWORD(wParam) != kOkControl) return FALSE;
      EndDialog(dialog, 0);
      return TRUE;
    case WM_SYSCOMMAND:
      if (wParam != SC_CLOSE) return FALSE;
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      State().logo.reset();
      State().widget = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

void ShowAboutDialog(HWND parent, CZoruWidget* widget) {
  IZoruConfigUICallbacksIntf* callbacks = CallbacksOf(widget);
  if (callbacks == nullptr) return;
  // Has to stay in scope across the modal call: windows created while the context is active get
  // the common controls its manifest asks for.
  LibraryActivation activation;
  if (!activation.Active()) return;
  DialogBoxParamW(reinterpret_cast<HINSTANCE>(callbacks->GetResourceInstance()), MAKEINTRESOURCEW(kAboutTemplate),
                  parent, &AboutDialogProc, reinterpret_cast<LPARAM>(widget));
}
