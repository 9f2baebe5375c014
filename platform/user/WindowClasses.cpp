// Window classes of modules, beside the system classes.
#include <winuser.h>

#include "WindowRegistry.h"
#include "WindowText.h"

using user::Registry;

extern "C" {

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) {
  // A class needs the exact structure size, a real name and a procedure. IS_INTRESOURCE is tested
  // before the first character is read, as an atom in the name's place cannot be dereferenced.
  // Negative extra sizes are refused because they are turned into size_t further on, where -1
  // would become a huge count.
  if (lpwcx == nullptr || lpwcx->cbSize != sizeof(WNDCLASSEXW) || lpwcx->lpszClassName == nullptr ||
      IS_INTRESOURCE(lpwcx->lpszClassName) || lpwcx->lpszClassName[0] == 0 || lpwcx->cbClsExtra < 0 ||
      lpwcx->cbWndExtra < 0 || lpwcx->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto windowClass = std::make_shared<user::WindowClass>();
  windowClass->name = lpwcx->lpszClassName;
  windowClass->style = lpwcx->style;
  windowClass->procedure = lpwcx->lpfnWndProc;
  windowClass->windowExtra = lpwcx->cbWndExtra;
  // The extra bytes start as zeros, and the vector's size is what GetClassInfoExW later reports as
  // cbClsExtra.
  windowClass->classExtra.assign(static_cast<size_t>(lpwcx->cbClsExtra), 0);
  windowClass->instance = lpwcx->hInstance;
  windowClass->icon = lpwcx->hIcon;
  windowClass->iconSmall = lpwcx->hIconSm;
  windowClass->cursor = lpwcx->hCursor;
  windowClass->background = lpwcx->hbrBackground;
  windowClass->menuName = user::TextOf(lpwcx->lpszMenuName);
  return Registry().AddClass(windowClass);
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  auto windowClass = Registry().FindClass(lpClassName, hInstance);
  // The lookup alone does not settle ownership: a system class, or one registered by another
  // instance, is reported as if it did not exist.
  if (windowClass == nullptr || windowClass->system || windowClass->instance != hInstance) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // windowCount is raised by CreateWindowExW and lowered when a window is freed, so a class can go
  // only after its last window has.
  if (windowClass->windowCount > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  return Registry().RemoveClass(windowClass) ? TRUE : FALSE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx) {
  auto windowClass = Registry().FindClass(lpszClass, hInstance);
  // Another instance may see a class only when it is a system class or has CS_GLOBALCLASS.
  if (lpwcx == nullptr || windowClass == nullptr ||
      (!windowClass->system && (windowClass->style & CS_GLOBALCLASS) == 0 && windowClass->instance != hInstance)) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  lpwcx->style = windowClass->style;
  lpwcx->lpfnWndProc = windowClass->procedure;
  lpwcx->cbClsExtra = static_cast<int>(windowClass->classExtra.size());
  lpwcx->cbWndExtra = windowClass->windowExtra;
  lpwcx->hInstance = hInstance;
  lpwcx->hIcon = windowClass->icon;
  lpwcx->hCursor = windowClass->cursor;
  lpwcx->hbrBackground = windowClass->background;
  lpwcx->lpszMenuName = nullptr;
  // This is the caller's own pointer handed back, not a copy, so it is valid only as long as the
  // caller's string.
  lpwcx->lpszClassName = lpszClass;
  lpwcx->hIconSm = windowClass->iconSmall;
  // The atom serves as the nonzero success value.
  return windowClass->atom;
}

int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return 0;
  return user::CopyText(window->windowClass->name, lpClassName, nMaxCount);
}

ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr) return 0;
  const user::WindowClass& windowClass = *window->windowClass;
  switch (nIndex) {
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(windowClass.procedure);
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(windowClass.background);
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(windowClass.windowExtra);
    case GCL_STYLE:
      return windowClass.style;
    default:
      // 0 is also a proper answer, for example for a class with no extra window bytes, so the last
      // error is what marks an unknown index.
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

}  // extern "C"
