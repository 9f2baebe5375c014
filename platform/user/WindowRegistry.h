// The windows and classes of the process by their handles, and the input state of its one
// user-interface thread (focus, active window, capture, keys held down). Handles are never
// reused, so a destroyed window's handle stays invalid.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "Window.h"

namespace user {

class WindowRegistry {
 public:
  static WindowRegistry& Instance();

  // The live window of a handle (null, with ERROR_INVALID_WINDOW_HANDLE, when there is none).
  std::shared_ptr<Window> Find(HWND handle);
  std::shared_ptr<Window> FindQuietly(HWND handle);
  std::shared_ptr<Window> Add(std::unique_ptr<Window> window);
  void Remove(HWND handle);
  // Top-level windows from the top of the z-order down.
  std::vector<HWND> TopLevelWindows();
  std::vector<HWND> AllWindows();

  // Classes: a module's own class comes before a system class of the same name.
  std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance);
  ATOM AddClass(std::shared_ptr<WindowClass> windowClass);
  bool RemoveClass(const std::shared_ptr<WindowClass>& windowClass);
  void ForgetModuleClasses();

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  std::set<int> keysDown;

 private:
  WindowRegistry();
  std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance);

  std::recursive_mutex m_lock;
  std::map<HWND, std::shared_ptr<Window>> m_windows;
  std::vector<HWND> m_topLevel;
  std::vector<std::shared_ptr<WindowClass>> m_classes;
  UINT_PTR m_nextHandle = 0x10000;
  ATOM m_nextAtom = 0xC000;
};

inline WindowRegistry& Registry() { return WindowRegistry::Instance(); }

// Extra helpers over the registry.
bool SameName(const std::u16string& a, LPCWSTR b);
std::u16string NameOf(LPCWSTR nameOrAtom);

}  // namespace user
