// Entry points of ocelview.
#include <windows.h>

#include "common/data/Database.h"
#include "common/diagnostics/EntryGuard.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/AsyncUIRequests.h"
#include "presentation/about/AboutDialog.h"
#include "presentation/controller/CZoruPresentationController.h"
#include "presentation/widgets/CDynamicWnd.h"
#include "presentation/frames/LibraryActivation.h"
#include "presentation/widgets/CZoruCPSUITreeView.h"

// Remembers the library's module (its manifest runs the dialogs, the message window's class belongs
// to it); closes a detaching thread's data-file connection, and every connection when the library
// is unloaded.
extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    SetPresentationModule(reinterpret_cast<HMODULE>(hModule));
    // The tree-view page's About button opens the library's About dialog, under its manifest.
    CZoruCPSUITreeView::SetAboutOpener(&ShowAboutDialog);
  }
  // At process termination (reserved not null) nothing is given back.
  const bool terminating = dwReason == DLL_PROCESS_DETACH && pReserved != nullptr;
  if (!terminating) CDynamicWnd::OnLibraryNotification(hModule, dwReason);
  const BOOL answer = Database::OnLibraryNotification(dwReason, pReserved);
  // The localizer is the UI plug-in's, borrowed: this library's count of it stays 0, so nothing is
  // freed here.
  if (dwReason == DLL_PROCESS_DETACH && pReserved == nullptr) CStringLocalize::Release();
  return answer;
}

// A new presentation object for one frame of the UI plug-in; the argument is not used.
extern "C" DECLSPEC_EXPORT IZoruPresentationIntf* CreateInstance(int) {
  return GuardedEntry(FailureEntry<IZoruPresentationIntf*>(u"CreateInstance", __LINE__, nullptr),
                      []() -> IZoruPresentationIntf* { return new CZoruPresentationController(); });
}

// Gives a presentation object back; null is accepted. 0.
extern "C" DECLSPEC_EXPORT int FreeInstance(IZoruPresentationIntf* object) {
  return GuardedEntry(FailureEntry<int>(u"FreeInstance", __LINE__, 0), [object]() -> int {
    delete object;
    return 0;
  });
}

// Run by the platform's asynchronous print UI for a browser request of the rendering plug-in.
extern "C" DECLSPEC_EXPORT LPCWSTR WINAPI EvtDlgAsyncUIEntryPointLaunchBrowser(LPVOID pData) {
  return AsyncUIRequests::LaunchBrowser(pData);
}

// Run by the platform's asynchronous print UI for a print-preview request.
extern "C" DECLSPEC_EXPORT LPCWSTR WINAPI EvtDlgAsyncUIEntryPointPrintPreviewICD(LPVOID pData) {
  return AsyncUIRequests::PrintPreview(pData);
}
