// The Static class: text, an icon or a bitmap (STM_SETIMAGE, STM_SETICON), owner-drawn statics
// (WM_DRAWITEM when painted), and the clicks of SS_NOTIFY statics.
#include <winuser.h>

#include "ControlSupport.h"
#include "StandardControls.h"
#include "standin/Windows.h"

namespace {

// State kept for each Static window. The image handle is only stored here, and nothing in the
// class destroys it. resourceOrdinal stays 0 unless WM_NCCREATE found an ordinal in place of the
// text.
class StaticState : public user::ControlState {
 public:
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
  // The resource ordinal a template gave in place of the text (an icon's or a bitmap's).
  WORD resourceOrdinal = 0;
};

StaticState* StaticStateOf(HWND control) { return user::ControlStateOf<StaticState>(control); }

// Shared by STM_SETIMAGE and STM_SETICON. The previous handle goes back to the sender whatever its
// type was, and the whole control is invalidated with erasing so that nothing of the old picture
// stays.
HANDLE SetImage(HWND control, UINT type, HANDLE image) {
  StaticState* state = StaticStateOf(control);
  HANDLE old = state->image;
  state->image = image;
  state->imageType = type;
  InvalidateRect(control, nullptr, TRUE);
  return old;
}

}  // namespace

namespace user {

LRESULT WINAPI StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StaticState* state = StaticStateOf(window);
  // Without state every message answers 0. For WM_NCCREATE that answer makes CreateWindowExW give
  // the window up.
  if (state == nullptr) return 0;
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const bool notifies = (style & SS_NOTIFY) != 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // IS_INTRESOURCE must come before the read of lpszName[0], because such a name is a small
      // integer and not an address. A name of 0xFFFF, 101 stores the ordinal 101 and never reaches
      // DefWindowProcW as text.
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName) &&
          create->lpszName[0] == 0xFFFF) {
        state->resourceOrdinal = create->lpszName[1];
        return TRUE;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETIMAGE:
      return reinterpret_cast<LRESULT>(SetImage(window, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
      // Answers only for the type last set: after STM_SETICON, asking for IMAGE_BITMAP gives 0.
      return state->imageType == wParam ? reinterpret_cast<LRESULT>(state->image) : 0;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetImage(window, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
      return state->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(state->image) : 0;
    case WM_LBUTTONDOWN:
      if (notifies) user::NotifyParent(window, STN_CLICKED);
      return 0;
    // Arrives only because SystemClassTable gives the class CS_DBLCLKS.
    case WM_LBUTTONDBLCLK:
      if (notifies) user::NotifyParent(window, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (notifies) user::NotifyParent(window, wParam != 0 ? STN_ENABLE : STN_DISABLE);
      return ControlDefaults(window, message, wParam, lParam);
    case WM_PAINT:
      // The type is a number held in the SS_TYPEMASK bits, so the whole field is compared and not
      // a single bit.
      PaintControl(window, (style & SS_TYPEMASK) == SS_OWNERDRAW, ODT_STATIC, 0, WM_CTLCOLORSTATIC);
      return 0;
    default:
      return ControlDefaults(window, message, wParam, lParam);
  }
}

}  // namespace user

namespace standin {

WORD StaticResourceOrdinal(HWND control) {
  WCHAR name[8];
  // The class is checked before the state is read, since StaticState belongs to Static windows.
  // Eight characters hold the name, its terminator and one more, so a longer name does not match
  // by being cut.
  if (GetClassNameW(control, name, 8) == 0 || lstrcmpiW(name, u"Static") != 0) return 0;
  StaticState* state = StaticStateOf(control);
  return state != nullptr ? state->resourceOrdinal : 0;
}

}  // namespace standin
