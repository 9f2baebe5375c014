// A UI plug-in library loaded by the core driver: its module and class-object entry point.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <string>

namespace unidrv {

class PluginModule {
 public:
  explicit PluginModule(const std::u16string& path);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool IsLoaded() const { return m_getClassObject != nullptr; }
  // Whether the file is no plug-in: missing, no module, or a module without the class-object entry,
  // rather than a plug-in that failed to load (its initialisation failed, memory ran out). The
  // loader's answer is the thread's last error right after the module was made.
  bool IsNoPlugin(DWORD loadError) const {
    return m_module != nullptr || loadError == ERROR_MOD_NOT_FOUND || loadError == ERROR_BAD_EXE_FORMAT;
  }
  HMODULE Module() const { return m_module; }
  // An object of one of the library's classes asked for an interface; null when the library or
  // the class does not give it, with the library's answer in *result when asked for.
  void* Create(REFCLSID classId, REFIID interfaceId, HRESULT* result = nullptr);
  // Whether an answer of Create says the library has no such class or interface, rather than that
  // it failed to make one.
  static bool IsAbsent(HRESULT result) { return result == CLASS_E_CLASSNOTAVAILABLE || result == E_NOINTERFACE; }

 private:
  HMODULE m_module = nullptr;
  LPFNGETCLASSOBJECT m_getClassObject = nullptr;
};

}  // namespace unidrv
