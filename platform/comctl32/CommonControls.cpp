// InitCommonControlsEx: the control classes of this library, registered as application global
// classes so that every module's dialogs can make them; a class already registered stays.
#include <windows.h>
#include <commctrl.h>

#include "CommonControlClasses.h"

namespace {

struct CommonClass {
  DWORD flags;
  const char16_t* name;
  WNDPROC procedure;
};

const CommonClass kCommonClasses[] = {
    {ICC_BAR_CLASSES, TRACKBAR_CLASSW, &comctl::TrackBarProcedure},
    {ICC_UPDOWN_CLASS, UPDOWN_CLASSW, &comctl::UpDownProcedure},
    {ICC_TREEVIEW_CLASSES, WC_TREEVIEWW, &comctl::TreeViewProcedure},
};

void RegisterCommonClass(const CommonClass& entry) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = entry.procedure;
  windowClass.lpszClassName = entry.name;
  RegisterClassExW(&windowClass);
}

}  // namespace

extern "C" {

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (const CommonClass& entry : kCommonClasses) {
    if ((picce->dwICC & entry.flags) != 0) RegisterCommonClass(entry);
  }
  return TRUE;
}

void WINAPI InitCommonControls() {
  const INITCOMMONCONTROLSEX all{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&all);
}

}  // extern "C"
