// Dialogs built from templates: the dialog window, its controls in template order, the font
// (WM_SETFONT to the dialog, then to each control as it is made), WM_INITDIALOG and its focus
// rule, and the dialog class's default procedure with the DWLP_MSGRESULT convention.
#include <winuser.h>

#include "Activation.h"
#include "Dialog.h"
#include "StandardControls.h"
#include "WindowRegistry.h"
#include "standin/Windows.h"

using user::Registry;

namespace {

// A dialog's font at its template's points on the screen's 96 dots an inch.
HFONT CreateDialogFont(const std::u16string& face, int pointSize, int weight, bool italic, BYTE charset) {
  // A negative height asks for the height of the characters without the internal leading. At 8
  // points it is -11, from 8 * 96 / 72 rounded.
  return CreateFontW(-MulDiv(pointSize, 96, 72), 0, 0, 0, weight, italic ? TRUE : FALSE, FALSE, FALSE, charset, 0, 0, 0,
                     0, face.c_str());
}

void DestroyDialogFont(HFONT font) { DeleteObject(font); }

// The pair of functions that make and destroy dialog fonts, with the ones above until
// SetDialogFonts replaces them. Either may be null, so callers check before calling.
standin::DialogFonts& Fonts() {
  static standin::DialogFonts fonts{CreateDialogFont, DestroyDialogFont};
  return fonts;
}

// The system font's base units, and those of the dialog font at 8 points.
constexpr int kSystemBaseX = 8;
constexpr int kSystemBaseY = 16;
// These hold for 8 points; CreateDialogFromTemplate scales them to the size a template asks for.
constexpr int kDialogFontBaseX = 6;
constexpr int kDialogFontBaseY = 13;
constexpr int kDialogFontPoints = 8;

// The messages whose answer is the dialog procedure's own return value, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  // For these messages DefDlgProcW returns the procedure's value itself. Adding a message here
  // makes it ignore what the procedure stored in DWLP_MSGRESULT.
  return message == WM_INITDIALOG || (message >= 0x0132 && message <= 0x0138) || message == 0x0039 ||
         message == 0x002E || message == 0x002F || message == 0x0037;
}

// The result may point into `windowClass`, so it is good only as long as the template item is. An
// ordinal that is not in the table of system classes is passed on as a class atom.
LPCWSTR ControlClassName(const user::NameOrOrdinal& windowClass) {
  if (!windowClass.IsOrdinal()) return windowClass.name.c_str();
  for (const user::SystemClass& entry : user::SystemClassTable()) {
    if (entry.templateOrdinal != 0 && entry.templateOrdinal == windowClass.ordinal) return entry.name;
  }
  return MAKEINTATOM(windowClass.ordinal);
}

// Dialog units are quarters of the base width and eighths of the base height. The edges are
// converted, not the sizes, so a width can differ by a pixel from the converted width: with baseX
// 6, edges 1 and 4 become 2 and 6, a width of 4, while 3 units alone would round to 5.
void ToPixels(const user::DialogState& state, RECT* rect) {
  rect->left = MulDiv(rect->left, state.baseX, 4);
  rect->right = MulDiv(rect->right, state.baseX, 4);
  rect->top = MulDiv(rect->top, state.baseY, 8);
  rect->bottom = MulDiv(rect->bottom, state.baseY, 8);
}

// Makes the controls in template order. After a failure it returns false and leaves those already
// made to the caller, which destroys the dialog and its children with it.
bool CreateControls(HWND dialog, HINSTANCE instance, const user::DialogTemplate& dialogTemplate,
                    const user::DialogState& state) {
  for (const user::DialogItemTemplate& item : dialogTemplate.items) {
    RECT place{item.x, item.y, item.x + item.cx, item.y + item.cy};
    ToPixels(state, &place);
    // An ordinal text (an icon's or a bitmap's resource) goes to the control as 0xFFFF, ordinal.
    const WCHAR ordinalText[3] = {0xFFFF, item.text.ordinal, 0};
    LPCWSTR text = item.text.IsOrdinal() ? ordinalText : item.text.name.c_str();
    // WS_EX_NOPARENTNOTIFY keeps the dialog from getting a WM_PARENTNOTIFY for each control that
    // is made or destroyed.
    HWND control =
        CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, ControlClassName(item.windowClass), text,
                        item.style | WS_CHILD, place.left, place.top, place.right - place.left,
                        place.bottom - place.top, dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
                        instance, item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data()));
    if (control == nullptr) {
      if ((dialogTemplate.style & DS_NOFAILCREATE) != 0) continue;
      return false;
    }
    // No redraw is asked for, since the dialog is still hidden while its controls are made.
    if (dialogTemplate.hasFont) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  }
  return true;
}

HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

}  // namespace

namespace standin {

void SetDialogFonts(const DialogFonts& source) { Fonts() = source; }

}  // namespace standin

namespace user {

// The slot also holds the state of ordinary controls, so the cast is what tells a dialog from
// them.
DialogState* DialogStateOf(HWND window) {
  auto found = WindowRegistry::Instance().FindQuietly(window);
  return found != nullptr ? dynamic_cast<DialogState*>(found->control.get()) : nullptr;
}

void FocusDialogControl(HWND control) {
  SetFocus(control);
  // Only a control that reports DLGC_HASSETSEL gets EM_SETSEL; 0 to -1 selects the whole text.
  if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) SendMessageW(control, EM_SETSEL, 0, -1);
}

std::optional<DialogTemplate> ReadDialogTemplate(HINSTANCE instance, LPCWSTR name, LPCDLGTEMPLATEW inMemory,
                                                 WORD* templateId) {
  *templateId = 0;
  std::optional<DialogTemplate> parsed;
  if (name == nullptr) {
    // A template in memory comes without a length, so kTemplateInMemory stands in the place of the
    // size that a resource has.
    parsed = DialogTemplate::Parse(reinterpret_cast<const BYTE*>(inMemory), kTemplateInMemory);
  } else {
    HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    // No error is set here, so the one FindResourceW left remains for the caller.
    if (resource == nullptr) return std::nullopt;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    parsed = DialogTemplate::Parse(bytes, SizeofResource(instance, resource));
    if (IS_INTRESOURCE(name)) *templateId = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
  }
  if (!parsed) SetLastError(name == nullptr ? ERROR_INVALID_PARAMETER : ERROR_RESOURCE_DATA_NOT_FOUND);
  return parsed;
}

// The base units come first, because the window's size depends on them. The state and the dialog
// procedure are attached once the window exists, so the procedure does not see the messages sent
// during creation, such as WM_CREATE. Then come the font, the controls, the default button,
// WM_INITDIALOG, the focus and last the showing.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND parent, DLGPROC procedure,
                              LPARAM initParam, bool modal, WORD templateId) {
  auto state = std::make_unique<DialogState>();
  state->modal = modal;
  state->templateId = templateId;
  if (dialogTemplate.hasFont) {
    // At 9 points this gives 7 by 15, from 6.75 and 14.625 rounded.
    state->baseX = MulDiv(kDialogFontBaseX, dialogTemplate.pointSize, kDialogFontPoints);
    state->baseY = MulDiv(kDialogFontBaseY, dialogTemplate.pointSize, kDialogFontPoints);
    if (Fonts().create != nullptr) {
      state->font = Fonts().create(dialogTemplate.face, dialogTemplate.pointSize, dialogTemplate.weight,
                                   dialogTemplate.italic != 0, dialogTemplate.charset);
      state->ownsFont = state->font != nullptr;
    }
  }
  const bool child = (dialogTemplate.style & WS_CHILD) != 0;
  RECT place{dialogTemplate.x, dialogTemplate.y, dialogTemplate.x + dialogTemplate.cx,
             dialogTemplate.y + dialogTemplate.cy};
  ToPixels(*state, &place);
  // The template places a top-level dialog relative to the parent's client area, so it is moved by
  // that area's place on the screen. With DS_ABSALIGN the coordinates are already the screen's,
  // and a child's stay relative to its parent.
  if (!child && parent != nullptr && (dialogTemplate.style & DS_ABSALIGN) == 0) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    OffsetRect(&place, origin.x, origin.y);
  }
  LPCWSTR className = dialogTemplate.windowClass.IsEmpty()
                          ? MAKEINTATOM(kDialogClassAtom)
                          : (dialogTemplate.windowClass.IsOrdinal() ? MAKEINTATOM(dialogTemplate.windowClass.ordinal)
                                                                    : dialogTemplate.windowClass.name.c_str());
  // WS_VISIBLE is taken out, so the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  HWND dialog = CreateWindowExW(
      dialogTemplate.exStyle | (dialogTemplate.style & DS_CONTEXTHELP ? WS_EX_CONTEXTHELP : 0), className,
      dialogTemplate.title.c_str(), dialogTemplate.style & ~static_cast<DWORD>(WS_VISIBLE), place.left, place.top,
      place.right - place.left, place.bottom - place.top, parent, nullptr, instance, nullptr);
  if (dialog == nullptr) {
    // No window owns the state yet, so the font must be destroyed here. Once the state is
    // attached, WM_NCDESTROY in DefDlgProcW does it.
    if (state->ownsFont && Fonts().destroy != nullptr) Fonts().destroy(state->font);
    return nullptr;
  }
  auto window = WindowRegistry::Instance().FindQuietly(dialog);
  // Copied now, because `state` is null after the move.
  const HFONT font = state->font;
  window->control = std::move(state);
  // The class must have reserved extra bytes for the dialog values; a window without them gets no
  // dialog procedure.
  if (window->extra.size() >= DWLP_USER + sizeof(LONG_PTR)) {
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  }
  if (dialogTemplate.hasFont) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!CreateControls(dialog, instance, dialogTemplate, *DialogStateOf(dialog))) {
    DestroyWindow(dialog);
    return nullptr;
  }
  // Without a default push button in the template the default id stays IDOK.
  for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
      DialogStateOf(dialog)->defaultId = static_cast<WORD>(GetDlgCtrlID(control));
    }
  }
  HWND focus = FirstTabStop(dialog);
  const LRESULT setFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam);
  // The dialog procedure may have destroyed the dialog while handling WM_INITDIALOG.
  if (!IsWindow(dialog)) return nullptr;
  // A nonzero answer asks for the focus on the first tab stop (wParam).
  if (setFocus != 0 && focus != nullptr && IsWindow(focus)) FocusDialogControl(focus);
  // Showing runs window procedures too, so the handle is checked once more before it is returned.
  if ((dialogTemplate.style & WS_VISIBLE) != 0 && IsWindow(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

}  // namespace user

extern "C" {

HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  WORD templateId = 0;
  auto parsed = user::ReadDialogTemplate(hInstance, lpTemplateName, nullptr, &templateId);
  return parsed ? user::CreateDialogFromTemplate(hInstance, *parsed, hWndParent, lpDialogFunc, dwInitParam, false,
                                                 templateId)
                : nullptr;
}

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  if (lpTemplate == nullptr) return nullptr;
  WORD templateId = 0;
  auto parsed = user::ReadDialogTemplate(hInstance, nullptr, lpTemplate, &templateId);
  return parsed ? user::CreateDialogFromTemplate(hInstance, *parsed, hWndParent, lpDialogFunc, dwInitParam, false, 0)
                : nullptr;
}

// Offers each message to the dialog procedure first and does the dialog's own default handling
// only if that declines. The procedure may destroy the dialog, so the window is checked after the
// call, and the state is fetched only after that.
LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto window = Registry().Find(hDlg);
  if (window == nullptr) return 0;
  DLGPROC procedure = nullptr;
  if (window->extra.size() >= DWLP_USER + sizeof(LONG_PTR)) {
    procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
  }
  if (procedure != nullptr) {
    // A stale answer of an earlier message is never returned for this one.
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR handled = procedure(hDlg, Msg, wParam, lParam);
    if (AnswersDirectly(Msg)) {
      // For WM_INITDIALOG a 0 is an answer too, since it tells the creator to leave the focus
      // alone. For the other direct messages 0 means not handled.
      if (handled != 0 || Msg == WM_INITDIALOG) return handled;
    } else if (handled != 0) {
      // The answer is stored in the window itself, so it is gone if the procedure destroyed the
      // dialog.
      return IsWindow(hDlg) ? GetWindowLongPtrW(hDlg, DWLP_MSGRESULT) : 0;
    }
    if (!IsWindow(hDlg)) return 0;
  }
  user::DialogState* state = user::DialogStateOf(hDlg);
  switch (Msg) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hDlg, IDCANCEL);
      // Closing becomes a click on Cancel and is ignored while that button is disabled. Without
      // such a button the command is still sent, with a null handle. Nothing is destroyed here;
      // ending the dialog is up to whoever handles the command.
      if (cancel == nullptr || IsWindowEnabled(cancel)) {
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }
    case WM_GETFONT:
      return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_SETFOCUS: {
      // The remembered control may have been destroyed or moved to another window since, so both
      // are checked before it is used.
      HWND target = state != nullptr && IsWindow(state->savedFocus) && IsChild(hDlg, state->savedFocus)
                        ? state->savedFocus
                        : FirstTabStop(hDlg);
      if (target != nullptr) user::FocusDialogControl(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (state == nullptr) return 0;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Remembered so that the focus can return to the same control when the dialog is activated
        // again.
        if (focus != nullptr && IsChild(hDlg, focus)) state->savedFocus = focus;
      } else if (!user::ActivatingForFocus()) {
        HWND focus = GetFocus();
        // A focus that is already on a control of the dialog is left where it is.
        if (focus == nullptr || (focus != hDlg && !IsChild(hDlg, focus))) {
          HWND target = IsWindow(state->savedFocus) ? state->savedFocus : FirstTabStop(hDlg);
          if (target != nullptr) user::FocusDialogControl(target);
        }
      }
      return 0;
    case DM_GETDEFID:
      // The low word is the id and the high word says that there is one.
      return state != nullptr ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID: {
      if (state == nullptr) return FALSE;
      HWND old = GetDlgItem(hDlg, state->defaultId);
      HWND next = GetDlgItem(hDlg, static_cast<int>(wParam));
      // The style is changed only on buttons that report themselves as default or non-default push
      // buttons, so a check box or an edit with that id keeps its style. The id is stored in any
      // case, even if no control has it.
      if (old != nullptr && (SendMessageW(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
        SendMessageW(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      }
      if (next != nullptr && (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) != 0) {
        SendMessageW(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      state->defaultId = static_cast<WORD>(wParam);
      return TRUE;
    }
    case WM_NCDESTROY:
      if (state != nullptr && state->ownsFont && Fonts().destroy != nullptr) {
        Fonts().destroy(state->font);
        // Clearing the flag keeps the font from being destroyed a second time.
        state->ownsFont = false;
      }
      return DefWindowProcW(hDlg, Msg, wParam, lParam);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // With 0 a control that asks through ParentBrush falls back to its system colour.
      return 0;
    default:
      return DefWindowProcW(hDlg, Msg, wParam, lParam);
  }
}

// Only records the result and hides the dialog; the window still exists afterwards, and its state
// can still be read.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  user::DialogState* state = user::DialogStateOf(hDlg);
  if (state == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = nResult;
  ShowWindow(hDlg, SW_HIDE);
  return TRUE;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  user::DialogState* state = user::DialogStateOf(hDlg);
  if (state == nullptr || lpRect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ToPixels(*state, lpRect);
  return TRUE;
}

// These are the system font's units; a dialog with a font of its own needs MapDialogRect, which
// uses that dialog's units.
LONG WINAPI GetDialogBaseUnits() { return MAKELONG(kSystemBaseX, kSystemBaseY); }

}  // extern "C"
