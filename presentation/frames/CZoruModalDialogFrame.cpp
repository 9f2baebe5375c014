/*
 * Runs one pop-up dialog from its creation to its end. CreateFrames looks up the widget group by
 * the dialog id, places it with the host in a page context on its own stack and hands the address
 * to the dialog as creation parameter. ModalDialogProc stores that address at WM_INITDIALOG and
 * reads it back for later messages, which go to the group. The context may live on the stack
 * because DialogBoxParamW returns only after the dialog has ended.
 */
#include "presentation/frames/CZoruModalDialogFrame.h"

#include "common/strings/CStringLocalize.h"
#include "presentation/frames/IZoruFrameHost.h"
#include "presentation/frames/LibraryActivation.h"
#include "presentation/frames/ZoruPageContext.h"
#include "presentation/widgets/CZoruWidgetController.h"
#include "uiplugin/contract/ZoruRequestBlock.h"

namespace {

constexpr DWORD kDialogTitleChars = 256;
// These are compared with the answer of GetEndControlOf; a command with another answer does not
// end the dialog.
constexpr int kOkEnd = 1;
constexpr int kCancelEnd = 2;

// Without a localizer the window text is not touched, so the caption of the template stays.
void TitleFromString(HWND dialog, const _ZORU_PAGE_CONTEXT& context) {
  CStringLocalize* localizer = context.controller != nullptr ? context.controller->GetStringLocalizer() : nullptr;
  if (localizer == nullptr) return;
  WCHAR title[kDialogTitleChars] = {};
  const auto id = static_cast<DWORD>(context.group->TitleStringID());
  // A title not found leaves the dialog untitled.
  static_cast<void>(localizer->LoadStringById(&id, title, kDialogTitleChars, nullptr));
  SetWindowTextW(dialog, title);
}

// A dialog whose window has no group shows no widgets, but it can still be closed: the close box
// ends it with 1, OK and Cancel with 0. Every message is answered 1 (handled).
INT_PTR DialogWithoutGroup(HWND dialog, UINT message, WPARAM wParam) {
  if (message == WM_CLOSE) EndDialog(dialog, 1);
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) EndDialog(dialog, 0);
  return 1;
}

}  // namespace

int CZoruModalDialogFrame::CreateFrames(CZoruWidgetController* groups, ULONG_PTR*, int, HMODULE resources, DWORD,
                                        IZoruFrameHost* controller) {
  auto* popup = static_cast<ZoruPopupParameters*>(FrameData());
  if (popup == nullptr) return 0;
  // The whole id selects the group, while only its low word names the dialog template.
  const DWORD key = popup->dwDialogID;
  CZoruWidgetGroup* group = groups != nullptr ? groups->GroupOf(static_cast<int>(key)) : nullptr;
  // The foreground window found here is written back into the caller's parameters, not just used
  // locally.
  if (popup->hParentWindow == nullptr) popup->hParentWindow = GetForegroundWindow();
  _ZORU_PAGE_CONTEXT context{controller, group};
  // Must stay in scope across the DialogBoxParamW call, so that the dialog's controls are created
  // under the library's manifest.
  LibraryActivation activation;
  DialogBoxParamW(reinterpret_cast<HINSTANCE>(resources), MAKEINTRESOURCEW(key & 0xFFFF), popup->hParentWindow,
                  &ModalDialogProc, reinterpret_cast<LPARAM>(&context));
  return 0;
}

INT_PTR CALLBACK ModalDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* context = reinterpret_cast<_ZORU_PAGE_CONTEXT*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    if (context == nullptr || context->group == nullptr) return 1;
    CZoruWidgetGroup* group = context->group;
    group->AttachWindow(window);
    group->HideUnusedControls();
    TitleFromString(window, *context);
    // The current values become the initial ones before the person can change anything.
    for (CZoruWidget* widget : group->Widgets()) widget->SetInitialValue(widget->GetValue());
    return group->HandleMessage(message, wParam, lParam, 0, window);
  }
  // Handled before the context is read: owner-drawn controls can send this while the dialog is
  // still being created, when DWLP_USER is 0.
  if (message == WM_MEASUREITEM) return CZoruWidgetGroup::MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
  auto* context = reinterpret_cast<_ZORU_PAGE_CONTEXT*>(GetWindowLongPtrW(window, DWLP_USER));
  CZoruWidgetGroup* group = context != nullptr ? context->group : nullptr;
  if (group == nullptr) return DialogWithoutGroup(window, message, wParam);
  switch (message) {
    case WM_CLOSE:
      group->RevertAll();
      EndDialog(window, 1);
      return 0;
    case WM_COMMAND: {
      // Only an exact IDCANCEL, with notification code 0, is taken as Cancel without asking the
      // group.
      const int end = wParam == IDCANCEL ? kCancelEnd : group->GetEndControlOf(wParam);
      if (end != kOkEnd && end != kCancelEnd) return group->HandleMessage(message, wParam, lParam, 0, window);
      // Esc on a pop-up without a Cancel button comes from no control: the group has none to tell,
      // and the pop-up closes as its Cancel would.
      if (LOWORD(wParam) != IDCANCEL || GetDlgItem(window, IDCANCEL) != nullptr) {
        group->HandleMessage(message, wParam, lParam, 0, window);
      }
      // With Esc and no Cancel button, wParam is 2 and end is 2: the group is not told, its
      // widgets are reverted here and the dialog ends.
      if (end == kCancelEnd) group->RevertAll();
      EndDialog(window, 0);
      return 1;
    }
    case WM_NOTIFY:
      // The dialog answers every notification as handled.
      static_cast<void>(group->OnNotify(LOWORD(wParam), reinterpret_cast<const NMHDR*>(lParam), 0));
      return 1;
    default:
      return group->HandleMessage(message, wParam, lParam, 0, window);
  }
}
