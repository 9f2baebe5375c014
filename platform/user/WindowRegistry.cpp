/*
 * Holds the live windows by handle, the order of the top-level ones and the list of window
 * classes, all behind one recursive lock. A window enters through Add, which gives it its handle,
 * is looked up by Find or FindQuietly and leaves through Remove. Lookups hand out shared pointers,
 * so a window stays in memory for whoever still holds one after its removal. The system classes
 * are put in when the registry is first used, and modules add theirs later; a class lookup weighs
 * both kinds.
 */
#include "WindowRegistry.h"

#include <algorithm>

#include "StandardControls.h"

namespace user {

bool SameName(const std::u16string& a, LPCWSTR b) {
  if (b == nullptr) return false;
  return lstrcmpiW(a.c_str(), b) == 0;
}

// An atom becomes its number as text, so 123 gives "#123". Null is tested first because it also
// counts as an atom and would otherwise give "#0".
std::u16string NameOf(LPCWSTR nameOrAtom) {
  if (nameOrAtom == nullptr) return {};
  if (IS_INTRESOURCE(nameOrAtom)) {
    return u"#" + [](unsigned value) {
      std::u16string digits;
      do {
        // The lowest digit comes out first, so each one is put in front: 3, then 23, then 123.
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
      } while (value != 0);
      return digits;
    }(static_cast<unsigned>(reinterpret_cast<uintptr_t>(nameOrAtom)));
  }
  return nameOrAtom;
}

WindowRegistry& WindowRegistry::Instance() {
  static WindowRegistry registry;
  return registry;
}

// Fills the list directly and not through AddClass, which would replace the fixed atoms some
// system classes have. The others draw from the same counter as module classes.
WindowRegistry::WindowRegistry() {
  for (const SystemClass& entry : SystemClassTable()) {
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = entry.name;
    windowClass->procedure = entry.procedure;
    windowClass->style = entry.style | CS_GLOBALCLASS;
    windowClass->windowExtra = entry.windowExtra;
    windowClass->system = true;
    windowClass->atom = entry.atom != 0 ? entry.atom : m_nextAtom++;
    m_classes.push_back(windowClass);
  }
}

void WindowRegistry::ForgetModuleClasses() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_classes.erase(std::remove_if(m_classes.begin(), m_classes.end(),
                                 [](const std::shared_ptr<WindowClass>& entry) { return !entry->system; }),
                  m_classes.end());
}

// The pointer is copied under the lock, but the lock is gone on return and does not guard the
// window's fields.
std::shared_ptr<Window> WindowRegistry::FindQuietly(HWND handle) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  auto found = m_windows.find(handle);
  return found != m_windows.end() ? found->second : nullptr;
}

std::shared_ptr<Window> WindowRegistry::Find(HWND handle) {
  auto window = FindQuietly(handle);
  if (window == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// The parent must be set before this call, as it decides whether the window joins the top-level
// list. Handles run 0x10000, 0x10010 and so on.
std::shared_ptr<Window> WindowRegistry::Add(std::unique_ptr<Window> window) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  window->handle = reinterpret_cast<HWND>(m_nextHandle);
  m_nextHandle += 0x10;
  std::shared_ptr<Window> added(std::move(window));
  m_windows[added->handle] = added;
  // The front of the list is the top of the z-order, so a new window starts above the others.
  if (added->parent == nullptr) m_topLevel.insert(m_topLevel.begin(), added->handle);
  return added;
}

void WindowRegistry::Remove(HWND handle) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_windows.erase(handle);
  m_topLevel.erase(std::remove(m_topLevel.begin(), m_topLevel.end(), handle), m_topLevel.end());
}

// A copy, so the caller can create or remove windows while walking it.
std::vector<HWND> WindowRegistry::TopLevelWindows() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_topLevel;
}

std::vector<HWND> WindowRegistry::AllWindows() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  std::vector<HWND> all;
  for (const auto& entry : m_windows) all.push_back(entry.first);
  return all;
}

// The caller must hold the lock.
std::shared_ptr<WindowClass> WindowRegistry::FindClassLocked(LPCWSTR name, HINSTANCE instance) {
  // A module's own class first, then an application global one (CS_GLOBALCLASS, any module's),
  // then the system's.
  std::shared_ptr<WindowClass> global;
  std::shared_ptr<WindowClass> system;
  for (const auto& candidate : m_classes) {
    const bool matches = IS_INTRESOURCE(name) ? candidate->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                                              : SameName(candidate->name, name);
    if (!matches) continue;
    // A null instance accepts the first module class of that name. The weaker matches below are
    // only remembered, because a module's own class may come later: the system classes are listed
    // first, so a module's "Button" is met after the system's.
    if (!candidate->system && (instance == nullptr || candidate->instance == instance)) return candidate;
    if (candidate->system) system = candidate;
    if (!candidate->system && (candidate->style & CS_GLOBALCLASS) != 0) global = candidate;
  }
  return global != nullptr ? global : system;
}

std::shared_ptr<WindowClass> WindowRegistry::FindClass(LPCWSTR name, HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return FindClassLocked(name, instance);
}

// A clash needs the same name, kind and instance, so two modules may each have a class of one
// name. A refused class uses up no atom.
ATOM WindowRegistry::AddClass(std::shared_ptr<WindowClass> windowClass) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (const auto& candidate : m_classes) {
    if (SameName(candidate->name, windowClass->name.c_str()) && candidate->system == windowClass->system &&
        candidate->instance == windowClass->instance) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  windowClass->atom = m_nextAtom++;
  m_classes.push_back(windowClass);
  return windowClass->atom;
}

bool WindowRegistry::RemoveClass(const std::shared_ptr<WindowClass>& windowClass) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // Matched by identity and not by name, so a class of the same name from another module is left
  // alone.
  auto found = std::find(m_classes.begin(), m_classes.end(), windowClass);
  if (found == m_classes.end()) return false;
  m_classes.erase(found);
  return true;
}

}  // namespace user
