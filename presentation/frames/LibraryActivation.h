// The presentation library's own module and the activation context made from its manifest
// (resource 2, the common controls of version 6), active around the library's dialogs and the
// libraries it loads for them.
#pragma once

#include <windows.h>

// The library's module, remembered at process attach.
void SetPresentationModule(HMODULE module);
HMODULE PresentationModule();

// Makes the context of a module's manifest resource 2 and activates it for the scope; a module
// without that manifest leaves the default context active (Active() is false).
class LibraryActivation {
 public:
  explicit LibraryActivation(HMODULE module = PresentationModule());
  ~LibraryActivation();
  LibraryActivation(const LibraryActivation&) = delete;
  LibraryActivation& operator=(const LibraryActivation&) = delete;

  bool Active() const { return m_active; }

 private:
  HANDLE m_context = INVALID_HANDLE_VALUE;
  ULONG_PTR m_cookie = 0;
  bool m_active = false;
};

// 0 with CreateActCtxW's answer for the module's manifest resource 2 in *context
// (INVALID_HANDLE_VALUE when the module carries none), or ZORU_FAILURE when the system is too old
// for contexts or the module's file name cannot be read.
[[nodiscard]] DWORD CreatePageActivationContext(HMODULE module, HANDLE* context);
