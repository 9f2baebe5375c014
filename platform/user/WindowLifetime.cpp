// Creating and destroying windows, in the platform's order of messages: WM_NCCREATE, WM_CREATE,
// WM_SIZE and WM_MOVE on creation; on destruction the owned windows first, then WM_DESTROY from
// the window down to its children (all of them still exist meanwhile), then WM_NCDESTROY from the
// children up, after which the handles are no longer windows.
#include <winuser.h>

#include <algorithm>

#include "standin/Faults.h"
#include "MessageQueue.h"
#include "StandardControls.h"
#include "WindowRegistry.h"
#include "WindowText.h"
#include "standin/Screen.h"
#include "standin/Windows.h"

using user::Registry;

namespace {

bool InSubtree(HWND candidate, HWND root) {
  for (HWND walk = candidate; walk != nullptr; walk = GetParent(walk)) {
    if (walk == root) return true;
    if ((GetWindowLongW(walk, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return false;
}

// A copy of a list of windows, to walk while the walk changes the list. Destroying a window never
// fails for want of memory (destructors destroy windows), so this copy of the stand-in's own is
// made with the faults held; the window procedures the walk calls take them as any code.
std::vector<HWND> WindowsToWalk(const std::vector<HWND>& windows) {
  const standin::FaultsHeld bookkeeping;
  return windows;
}

void SendDestroy(HWND handle) {
  auto window = Registry().FindQuietly(handle);
  if (window == nullptr || window->destroying) return;
  window->destroying = true;
  SendMessageW(handle, WM_DESTROY, 0, 0);
  for (HWND child : WindowsToWalk(window->children)) SendDestroy(child);
}

void FreeWindow(HWND handle) {
  auto window = Registry().FindQuietly(handle);
  if (window == nullptr) return;
  for (HWND child : WindowsToWalk(window->children)) FreeWindow(child);
  SendMessageW(handle, WM_NCDESTROY, 0, 0);
  user::MessageQueue::Instance().ForgetWindow(handle);
  if (window->parent != nullptr) {
    if (auto parent = Registry().FindQuietly(window->parent)) {
      auto& siblings = parent->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
  }
  --window->windowClass->windowCount;
  window->properties.clear();
  window->control.reset();
  Registry().Remove(handle);
}

}  // namespace

extern "C" {

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  auto windowClass = Registry().FindClass(lpClassName, hInstance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const bool child = (dwStyle & WS_CHILD) != 0;
  if (child && !IsWindow(hWndParent)) {
    SetLastError(hWndParent == nullptr ? ERROR_TLW_WITH_WSCHILD : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!child && hWndParent != nullptr && !IsWindow(hWndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto created = std::make_unique<user::Window>();
  created->windowClass = windowClass;
  created->parent = child ? hWndParent : nullptr;
  created->owner = child || hWndParent == nullptr ? nullptr : GetAncestor(hWndParent, GA_ROOT);
  // Shown after creation, by ShowWindow.
  created->style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
  created->exStyle = dwExStyle;
  created->id = child ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
  created->instance = hInstance;
  const bool defaultPlace = X == CW_USEDEFAULT;
  const bool defaultSize = nWidth == CW_USEDEFAULT;
  created->rect = {defaultPlace ? 0 : X, defaultPlace ? 0 : Y, (defaultPlace ? 0 : X) + (defaultSize ? 0 : nWidth),
                   (defaultPlace ? 0 : Y) + (defaultSize ? 0 : nHeight)};
  created->procedure = windowClass->procedure;
  created->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  ++windowClass->windowCount;
  auto window = Registry().Add(std::move(created));
  HWND handle = window->handle;
  // Children join the bottom of their parent's z-order, so creation order is tab order.
  if (child) Registry().FindQuietly(hWndParent)->children.push_back(handle);

  CREATESTRUCTW create{lpParam,
                       hInstance,
                       hMenu,
                       hWndParent,
                       static_cast<int>(window->rect.bottom - window->rect.top),
                       static_cast<int>(window->rect.right - window->rect.left),
                       static_cast<int>(window->rect.top),
                       static_cast<int>(window->rect.left),
                       static_cast<LONG>(dwStyle),
                       lpWindowName,
                       lpClassName,
                       dwExStyle};
  if (SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
    FreeWindow(handle);
    return nullptr;
  }
  if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  SendMessageW(handle, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(window->rect.right - window->rect.left, window->rect.bottom - window->rect.top));
  SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
  if ((dwStyle & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  auto window = Registry().Find(hWnd);
  if (window == nullptr || window->destroying) return FALSE;
  std::vector<HWND> topLevel;
  {
    const standin::FaultsHeld bookkeeping;
    topLevel = Registry().TopLevelWindows();
  }
  for (HWND other : topLevel) {
    auto owned = Registry().FindQuietly(other);
    if (owned != nullptr && owned->owner == hWnd) DestroyWindow(other);
  }
  window->style &= ~static_cast<DWORD>(WS_VISIBLE);
  if (Registry().focus != nullptr && InSubtree(Registry().focus, hWnd)) {
    SetFocus((window->style & WS_CHILD) != 0 ? window->parent : nullptr);
  }
  if (Registry().capture != nullptr && InSubtree(Registry().capture, hWnd)) ReleaseCapture();
  if (Registry().active == hWnd) {
    Registry().active = nullptr;
    if (window->owner != nullptr && IsWindow(window->owner)) SetActiveWindow(window->owner);
  }
  SendDestroy(hWnd);
  FreeWindow(hWnd);
  return TRUE;
}

}  // extern "C"

namespace standin {

HWND CreateHeadlessWindow(WNDPROC procedure, HWND parent) {
  HWND window = CreateWindowExW(0, ::user::kPlainClassName, nullptr, parent != nullptr ? WS_CHILD : WS_POPUP, 0, 0, 0,
                                0, parent, nullptr, nullptr, nullptr);
  if (window != nullptr && procedure != nullptr) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  }
  return window;
}

void DestroyHeadlessWindow(HWND window) { DestroyWindow(window); }

void ResetWindows() {
  for (HWND window : Registry().TopLevelWindows()) DestroyWindow(window);
  Registry().focus = nullptr;
  Registry().active = nullptr;
  Registry().capture = nullptr;
  Registry().keysDown.clear();
  Registry().ForgetModuleClasses();
  ::user::MessageQueue::Instance().Reset();
}

}  // namespace standin
