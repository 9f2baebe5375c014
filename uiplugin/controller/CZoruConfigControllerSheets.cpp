// The configuration controller's property sheets and pop-ups: the document and device sheets of
// the platform's property-sheet protocol, the presentation library that builds their pages, the
// request blocks handed to it, the container pop-ups and message boxes of the constraints.
#include <winspool.h>
#include <winuser.h>

#include <algorithm>

#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/controller/CZoruConfigUICallbacksIntf.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/layout/ContainerFrameTable.h"
#include "uiplugin/model/LocalRecord.h"

namespace {

// Answers the platform's property-sheet calls by their reason and shows the constraints' pop-ups.
// On the initial call it keeps the sheet's parameters, prepares the session objects, builds the
// feature model and only then hands one request block in turn to two presentation instances, the
// tabbed sheets and the tree view. The destroy call ends in EndSession, which drops the snapshot
// and unloads the presentation library. Pop-ups use the same library, snapshot and strings, but
// with a request and an instance of their own.
constexpr WCHAR kDocumentSheets[] = u"DocPropSheet";
constexpr WCHAR kDocumentTreeView[] = u"CPSUITreeView";
constexpr WCHAR kDeviceSheets[] = u"DevicePropSheet";
constexpr WCHAR kDeviceTreeView[] = u"CPSUIDevTreeView";
constexpr WCHAR kNoComponentFile[] = u"Could not get the componenet file name";
constexpr DWORD kFontSubstitution = 6089;
constexpr DWORD kStoreFontData = 2;
// A positive value tells the platform that the call was handled; it is also returned when the
// initial call adds no pages.
constexpr LRESULT kSheetHandled = 1;

// Clears a flag on every way out of a scope.
class FlagGuard {
 public:
  // The flag is set to 1 here and to 0 at the end, not back to its earlier value, so two guards on
  // one flag must not be nested.
  explicit FlagGuard(DWORD& flag) : m_flag(flag) { m_flag = 1; }
  ~FlagGuard() { m_flag = 0; }
  // A copy would clear the flag while the first guard's scope is still running.
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  DWORD& m_flag;
};

// The sheets' request block, from the local heap, zeroed; freed when the scope ends.
LocalRecord<ZoruRequestBlock> NewSheetRequest(LPCWSTR method) {
  // LPTR zeroes the block, so fields a caller does not set read as 0 or null. A failed allocation
  // throws, and callers need no null test.
  void* block = LocalAlloc(LPTR, ZoruSheetRequestBytes);
  if (block == nullptr) ThrowVOZException(method, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  auto* request = static_cast<ZoruRequestBlock*>(block);
  // The pop-ups give ZoruPopupRequestBytes here instead, so the size tells the two kinds of
  // request apart.
  request->dwSize = ZoruSheetRequestBytes;
  request->dwVersion = ZoruRequestVersion;
  return LocalRecord<ZoruRequestBlock>(request);
}

// The destination must hold MAX_PATH characters; one is kept for the terminator.
bool CopyName(LPWSTR destination, LPCWSTR source) {
  return SUCCEEDED(QXStr::QXWcsNCpy(destination, MAX_PATH, source, MAX_PATH - 1));
}

}  // namespace

// The callbacks stay the controller's own, so the caller must not delete them.
IZoruConfigUICallbacksIntf* CZoruConfigController::UICallbacks() const { return m_pUICallbacks.get(); }

// Fills an empty slot with a new presentation instance. A filled slot is refused, since
// overwriting it would lose an instance that has to be released.
DWORD CZoruConfigController::LoadPresentationLibrary(HANDLE hPrinter, IZoruPresentationIntf** slot) {
  if (slot == nullptr || *slot != nullptr) return ZORU_FAILURE;
  // The module is loaded once and serves both slots; the second call only creates an instance.
  if (m_hPresentationModule == nullptr) {
    // A temporary service of its own, because the sheets load the library before
    // PrepareSessionObjects has created the controller's.
    CPrinterService service(hPrinter);
    service.Initialize();
    WCHAR path[MAX_PATH] = {};
    if (service.getFilePathFromTag(u"ZORU_UI_DLL", path)) m_hPresentationModule = LoadLibraryW(path);
  }
  if (m_hPresentationModule == nullptr) return ZORU_FAILURE;
  auto create = reinterpret_cast<ZoruCreateInstanceProc>(GetProcAddress(m_hPresentationModule, "CreateInstance"));
  if (create == nullptr) return ZORU_FAILURE;
  *slot = create(1);
  return ZORU_SUCCESS;
}

// Releases both instances and then the module. Without a module there is nothing to do, as the
// slots are filled only from it.
void CZoruConfigController::FreePresentationLibrary() {
  if (m_hPresentationModule == nullptr) return;
  auto release = reinterpret_cast<ZoruFreeInstanceProc>(GetProcAddress(m_hPresentationModule, "FreeInstance"));
  for (IZoruPresentationIntf** slot : {&m_pSheetPresentation, &m_pTreeViewPresentation}) {
    // Instances are released while the library is still loaded, because their code lives in it.
    if (*slot != nullptr && release != nullptr) release(*slot);
    *slot = nullptr;
  }
  FreeLibrary(m_hPresentationModule);
  // Lets the next session load the library again.
  m_hPresentationModule = nullptr;
}

// Ends what belongs to one sheet. The printer service, the layout ticket manager and the strings
// library are not released here and remain for the next session.
void CZoruConfigController::EndSession() {
  m_pSnapShot.reset();
  // The next request builds its model afresh, in a new snapshot.
  m_pCapabilityTicketManager.reset();
  m_NotificationList.clear();
  m_ConflictList.clear();
  m_CheckPoint.Discard();
  // With no baseline, UpdateChangedFIDListForApply ignores changes until the next sheet records
  // its own.
  m_AppliedSelections.Clear();
  m_ChangedFeatures.clear();
  // InvalidatePreviews skips null handles, so it does not repaint windows of a sheet that is gone.
  m_hSheetWindow = nullptr;
  m_hPreviewWindow = nullptr;
  // The sheet's parameters and their devmode belong to the core driver and end with the sheet.
  m_pOEMUIParam = nullptr;
  m_pPrivateDevmode = nullptr;
  FreePresentationLibrary();
  if (m_hResourceModule != nullptr && !FreeLibrary(m_hResourceModule)) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::VFreeResourceInstance", __LINE__,
                u"Attempt to Free Resource DLL Failed.");
  }
  m_hResourceModule = nullptr;
}

// A null plug-in leaves the earlier owner in place, while the parameters are taken from each call.
// The controller only borrows these pointers, until EndSession clears them.
void CZoruConfigController::KeepSheetOwner(PPROPSHEETUI_INFO info, void* plugin) {
  if (plugin != nullptr) m_pSheetOwner = static_cast<IZoruSheetOwner*>(plugin);
  m_pOEMUIParam = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
  m_pPrivateDevmode = m_pOEMUIParam != nullptr ? static_cast<_TPrivateDm*>(m_pOEMUIParam->pOEMDM) : nullptr;
}

// The dataFile buffer must hold MAX_PATH characters. The printer service is replaced on each call
// because the printer can differ; the other objects are made only where missing.
void CZoruConfigController::PrepareSessionObjects(HANDLE hPrinter, LPCWSTR stringsMethod, WCHAR* dataFile) {
  m_pPrinterService = std::make_unique<CPrinterService>(hPrinter);
  m_pPrinterService->Initialize();
  // EndSession drops the snapshot, so a new sheet starts with an empty one. It gets its way back
  // to the controller before the model is built into it.
  if (m_pSnapShot == nullptr) {
    m_pSnapShot = std::make_unique<CZoruSnapShot>();
    m_pSnapShot->SetController(this);
  }
  if (m_pCapabilityTicketManager == nullptr) {
    m_pCapabilityTicketManager = std::make_unique<CDBCapabilityTicketManager>(this);
  }
  if (m_pLayoutTicketManager == nullptr) m_pLayoutTicketManager = std::make_unique<CDBCLayOutTicketManager>();
  // One reference on the strings library for the controller's life, however many sessions it sees.
  WCHAR stringsLibrary[MAX_PATH] = {};
  // A missing strings library is only logged, and the sheet is still prepared.
  if (!m_pPrinterService->getFilePathFromTag(u"ZORU_STRING_DLL", stringsLibrary)) {
    ZLogMessage(LogLevel::Error, stringsMethod, __LINE__, kNoComponentFile);
  } else if (m_pStringLocalizer == nullptr) {
    m_pStringLocalizer = CStringLocalize::Init(stringsLibrary);
  }
  m_pPrinterService->DWGetZDFPath(dataFile);
  m_pPrinterService->BSetPrinterIPForEWS();
}

// Gives the feature objects the public devmode the sheet was opened with; without the sheet's
// parameters there is none to give.
void CZoruConfigController::OpenFeatureObjects() {
  if (m_pOEMUIParam == nullptr) return;
  DEVMODEW* publicDevmode = m_pOEMUIParam->pPublicDM;
  ForEachFeatureObject([&](IZoruFeature* feature) { feature->OnUserOpen(publicDevmode); });
}

// Changes only the frame kind and the container, so one request can serve both presentations in
// turn. A missing presentation fails here, which lets callers pass either without a test.
DWORD CZoruConfigController::ShowSheet(IZoruPresentationIntf* presentation, ZoruRequestBlock* request,
                                       LPCWSTR container, DWORD frameKind) {
  if (presentation == nullptr) return ZORU_FAILURE;
  request->dwFrameKind = frameKind;
  CopyName(request->wcsContainerName, container);
  return presentation->ShowUI(m_pUICallbacks.get(), m_pSnapShot.get(), m_pLayoutTicketManager.get(), request,
                              m_pStringLocalizer, IZoruPresentationIntf::ModePropertySheets);
}

// The features are opened only after they were created; the mode is recorded in either case. The
// result decides whether the pages are shown.
bool CZoruConfigController::BuildSheetModel() {
  if (m_pCapabilityTicketManager == nullptr || m_pPrinterService == nullptr) return false;
  const bool built = CreateFeaturesClassesforUI(nullptr, ModePropertySheets) == ZORU_SUCCESS;
  m_dwInitializeMode = ModePropertySheets;
  if (built) OpenFeatureObjects();
  return built;
}

// Only ever lowers showable to false, so a failure already found by BuildSheetModel is kept.
LocalRecord<ZoruRequestBlock> CZoruConfigController::PrepareSheetRequest(LPCWSTR method, PPROPSHEETUI_INFO info,
                                                                         HANDLE hPrinter, LPCWSTR dataFile,
                                                                         bool* showable) {
  LocalRecord<ZoruRequestBlock> request = NewSheetRequest(method);
  // Must run before the next line reads the module it loads. The module can still be null
  // afterwards, which is why the callers test it before showing anything.
  LoadResourceModule(hPrinter);
  request->hResourceModule = m_hResourceModule;
  request->hPage = 0;
  // For sheets the frame context is the platform's own structure; pop-ups point to their part of
  // the request instead.
  request->pFrameContext = info;
  if (!CopyName(request->wcsLayoutTicketPath, dataFile)) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"QXWcsCpy failed for wcsLayoutTicketPath");
    *showable = false;
  }
  return request;
}

HRESULT CZoruConfigController::DocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM, HANDLE hPrinter, void* plugin) {
  // Reached for every reason, but a filled slot is skipped, so the library and its instances are
  // created once per session.
  if (m_pSheetPresentation == nullptr) LoadPresentationLibrary(hPrinter, &m_pSheetPresentation);
  if (m_pTreeViewPresentation == nullptr) LoadPresentationLibrary(hPrinter, &m_pTreeViewPresentation);
  if (info == nullptr) return 0;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      return DocumentSheetsInit(info, hPrinter, plugin);
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return kSheetHandled;
    case PROPSHEETUI_REASON_DESTROY:
      // Also unloads the library behind the pages, so it waits for the call in which the platform
      // destroys them.
      EndSession();
      return kSheetHandled;
    case PROPSHEETUI_REASON_SET_RESULT:
      info->Result = 1;
      return kSheetHandled;
    default:
      return 0;
  }
}

// Builds and shows the document sheets. Each early return still reports the call as handled, so
// the platform goes on without these pages.
HRESULT CZoruConfigController::DocumentSheetsInit(PPROPSHEETUI_INFO info, HANDLE hPrinter, void* plugin) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::DocumentPropertySheets";
  // While this is set, ShowContainerPopup shows nothing, so conflicts met while the sheet is being
  // built raise no pop-up. The guard also clears it on early returns and exceptions.
  FlagGuard building(m_bDocumentSheetFlag);
  KeepSheetOwner(info, plugin);
  DEVMODEW* publicDevmode = m_pOEMUIParam != nullptr ? m_pOEMUIParam->pPublicDM : nullptr;
  _TPrivateDm* block = nullptr;
  // Without a private part in the devmode, or with a wrong checksum in it, the sheet is left out
  // before any session object is created.
  if (m_pSheetPresentation == nullptr || publicDevmode == nullptr || publicDevmode->dmDriverExtra == 0 ||
      !FindPrivateDevmode(publicDevmode, &block) || !IsPrivateDmChecksumValid(block)) {
    return kSheetHandled;
  }
  WCHAR dataFile[MAX_PATH] = {};
  PrepareSessionObjects(hPrinter, kMethod, dataFile);

  if (m_pCapabilityTicketManager != nullptr && m_pPrinterService != nullptr) {
    // Follows PrepareSessionObjects, since the constraints come from the data file whose path the
    // printer service supplies.
    CreateConstraints(CZoruConstraintManager::ModeInteractive);
  }
  bool showable = BuildSheetModel();
  LocalRecord<ZoruRequestBlock> request = PrepareSheetRequest(kMethod, info, hPrinter, dataFile, &showable);
  if (showable && m_hResourceModule != nullptr) {
    // The same block is used twice; the second call replaces the container and frame kind set by
    // the first.
    ShowSheet(m_pSheetPresentation, request.get(), kDocumentSheets, FrameKindPropertySheet);
    ShowSheet(m_pTreeViewPresentation, request.get(), kDocumentTreeView, FrameKindTreeView);
  }
  m_hPopupParent = nullptr;
  // Cleared before the baseline is recorded; the guard's own clearing on return then changes
  // nothing.
  m_bDocumentSheetFlag = 0;
  m_bConstraintGateFlag = 0;
  // Comes last, so the values the sheet opens with count as applied and only later choices are
  // pending.
  RecordAppliedSelections();
  return kSheetHandled;
}

// Unlike the document sheets, loads the library only on the initial call and checks no devmode.
HRESULT CZoruConfigController::DevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM, HANDLE hPrinter, void* plugin) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::DevicePropertySheets";
  if (info == nullptr) return 0;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
      // The device sheets take the parameters only with the plug-in.
      if (plugin != nullptr) KeepSheetOwner(info, plugin);
      HANDLE printer = hPrinter;
      if (m_pOEMUIParam != nullptr && m_pOEMUIParam->pPrinterName != nullptr) {
        m_pPrinterService = std::make_unique<CPrinterService>(m_pOEMUIParam->pPrinterName);
        // The caller's handle takes precedence; the one opened by name is used only when none was
        // given.
        if (printer == nullptr) printer = m_pPrinterService->PrinterHandle();
      }
      if (m_pSheetPresentation == nullptr) LoadPresentationLibrary(printer, &m_pSheetPresentation);
      if (m_pTreeViewPresentation == nullptr) LoadPresentationLibrary(printer, &m_pTreeViewPresentation);
      // One of the two presentations is enough to go on, because ShowSheet skips a missing one.
      if (m_pSheetPresentation == nullptr && m_pTreeViewPresentation == nullptr) return kSheetHandled;
      WCHAR dataFile[MAX_PATH] = {};
      PrepareSessionObjects(printer, kMethod, dataFile);
      bool showable = BuildSheetModel();
      LocalRecord<ZoruRequestBlock> request = PrepareSheetRequest(kMethod, info, printer, dataFile, &showable);
      request->dwFrameKind = FrameKindTreeView;
      // ShowSheet copies the name again without reporting a failure, so it is tried here, where a
      // failure can still stop the pages.
      if (!CopyName(request->wcsContainerName, kDeviceTreeView)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"QXWcsCpy failed for CPSUIDevTreeView");
        showable = false;
      }
      if (showable && m_hResourceModule != nullptr) {
        // The tree view comes first here, the reverse of the document sheets.
        ShowSheet(m_pTreeViewPresentation, request.get(), kDeviceTreeView, FrameKindTreeView);
        ShowSheet(m_pSheetPresentation, request.get(), kDeviceSheets, FrameKindPropertySheet);
      }
      m_hPopupParent = nullptr;
      return kSheetHandled;
    }
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return kSheetHandled;
    case PROPSHEETUI_REASON_DESTROY:
      if (m_pPrinterService != nullptr) m_pPrinterService->BSetPrinterIPForEWS();
      EndSession();
      return kSheetHandled;
    case PROPSHEETUI_REASON_SET_RESULT: {
      info->Result = 1;
      if (m_pSheetOwner != nullptr) {
        constexpr WCHAR kFonts[] = u"CTarnuUnidrvPlugin::DWSetDataForFonts";
        IPrintCoreHelper* helper = m_pSheetOwner->PrintCoreHelper();
        if (helper == nullptr) {
          Refuse(kFonts, __LINE__, ERROR_INVALID_DATA, u"m_pPrintCoreHelper is invalid");
        } else {
          EscapeSubFeature(kFontSubstitution, kStoreFontData, helper, nullptr);
        }
      }
      // The worker is made by CreateConstraints, which this method does not call, so it can be
      // missing.
      if (m_pConfigWorker != nullptr) {
        CHstIOWrapper& wrapper = m_pConfigWorker->HostIOWrapper();
        wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
        wrapper.ClearMediaState();
      }
      return kSheetHandled;
    }
    default:
      return 0;
  }
}

// Creates and shows an instance that is not kept in either slot. The caller must give it back
// through the library's FreeInstance.
IZoruPresentationIntf* CZoruConfigController::ShowPopup(ZoruRequestBlock* request) {
  if (request == nullptr) return nullptr;
  if (m_pPrinterService != nullptr) {
    WCHAR dataFile[MAX_PATH] = {};
    m_pPrinterService->DWGetZDFPath(dataFile);
    CopyName(request->wcsLayoutTicketPath, dataFile);
  }
  // A pop-up can come before any sheet has loaded the library. A module loaded here is kept, and
  // FreePresentationLibrary unloads it.
  if (m_hPresentationModule == nullptr) {
    if (m_pPrinterService == nullptr) return nullptr;
    WCHAR path[MAX_PATH] = {};
    if (m_pPrinterService->getFilePathFromTag(u"ZORU_UI_DLL", path)) m_hPresentationModule = LoadLibraryW(path);
    if (m_hPresentationModule == nullptr) return nullptr;
  }
  LoadResourceModule(m_pPrinterService != nullptr ? m_pPrinterService->PrinterHandle() : nullptr);
  request->hResourceModule = m_hResourceModule;
  auto create = reinterpret_cast<ZoruCreateInstanceProc>(GetProcAddress(m_hPresentationModule, "CreateInstance"));
  if (create == nullptr) return nullptr;
  IZoruPresentationIntf* popup = create(1);
  if (popup != nullptr) {
    popup->ShowUI(m_pUICallbacks.get(), m_pSnapShot.get(), m_pLayoutTicketManager.get(), request, m_pStringLocalizer,
                  IZoruPresentationIntf::ModePopup);
  }
  return popup;
}

// Reports success without showing anything while the document sheets are being built, so success
// does not prove that the user saw the pop-up.
DWORD CZoruConfigController::ShowContainerPopup(DWORD dialogId, LPCWSTR containerName) {
  if (m_bDocumentSheetFlag != 0) return ZORU_SUCCESS;
  // Lives on the stack, so the presentation must not use it after this method returns.
  ZoruRequestBlock request{};
  const bool copied = containerName != nullptr && CopyName(request.wcsContainerName, containerName);
  request.dwSize = ZoruPopupRequestBytes;
  request.dwVersion = ZoruRequestVersion;
  request.hPage = reinterpret_cast<ULONG_PTR>(m_hPopupParent);
  request.popup.hParentWindow = m_hPopupParent;
  // Points into the request itself, which therefore must not be copied or moved once this is set.
  request.pFrameContext = &request.popup;
  request.popup.dwDialogID = dialogId;
  // A pop-up may be asked for before PrepareSessionObjects has made the layout manager.
  if (m_pLayoutTicketManager == nullptr) m_pLayoutTicketManager = std::make_unique<CDBCLayOutTicketManager>();
  IZoruPresentationIntf* popup = ShowPopup(&request);
  // With no pop-up, the result depends on the name alone: success if it was copied, failure if it
  // was null or could not be copied.
  if (popup == nullptr) return copied ? ZORU_SUCCESS : ZORU_FAILURE;
  // The module is loaded at this point, because ShowPopup returned an instance created from it.
  auto release = reinterpret_cast<ZoruFreeInstanceProc>(GetProcAddress(m_hPresentationModule, "FreeInstance"));
  if (release != nullptr) release(popup);
  return ZORU_SUCCESS;
}

// Shows a plain message box with two localized texts, without the presentation library or the
// snapshot.
DWORD CZoruConfigController::WindowsDialogPopups(DWORD captionStringId, DWORD textStringId) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::WindowsDialogPopups";
  if (m_pPrinterService == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Could not get the printer service instance");
    return ZORU_FAILURE;
  }
  WCHAR stringsLibrary[MAX_PATH] = {};
  if (!m_pPrinterService->getFilePathFromTag(u"ZORU_STRING_DLL", stringsLibrary)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, kNoComponentFile);
    return ZORU_FAILURE;
  }
  // Takes a reference of its own, given back by Release below, so the one the controller holds is
  // not affected.
  CStringLocalize* localizer = CStringLocalize::Init(stringsLibrary);
  WCHAR text[MAX_PATH] = {};
  WCHAR caption[MAX_PATH] = {};
  if (localizer != nullptr) {
    DWORD needed = 0;
    // A text that cannot be loaded is shown empty, and the box still appears.
    if (localizer->LoadStringById(&textStringId, text, MAX_PATH, &needed) != ZORU_SUCCESS) text[0] = 0;
    if (localizer->LoadStringById(&captionStringId, caption, MAX_PATH, &needed) != ZORU_SUCCESS) caption[0] = 0;
  }
  // Waits until the user closes the box, which has only an OK button; the texts are local copies
  // that last that long.
  MessageBoxW(GetForegroundWindow(), text, caption, MB_ICONINFORMATION);
  if (localizer != nullptr) CStringLocalize::Release();
  return ZORU_SUCCESS;
}

// The buffer must hold MAX_PATH characters, because LocalizedText clears all of them.
DWORD CZoruConfigController::ReadString(DWORD featureId, LPWSTR featureString) {
  if (featureString == nullptr) {
    Refuse(u"CZoruConfigController::ReadString", __LINE__, ERROR_INVALID_DATA, u"pwcsFeatureString is invalid");
    return ZORU_FAILURE;
  }
  DWORD stringId = 0;
  // Without a snapshot the id stays 0, and LocalizedText then fails and leaves an empty text.
  if (m_pSnapShot != nullptr) m_pSnapShot->GetFeatureStringID(featureId, &stringId);
  return LocalizedText(stringId, featureString, u"LocalizeString() failed for Feature StringID %d") ? ZORU_SUCCESS
                                                                                                    : ZORU_FAILURE;
}
