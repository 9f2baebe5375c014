#include "uiplugin/controller/CZoruSheetSession.h"

#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/ScopeExit.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/layout/ContainerFrameTable.h"

namespace {

constexpr WCHAR kDocumentSheets[] = u"DocPropSheet";
constexpr WCHAR kDocumentTreeView[] = u"CPSUITreeView";
constexpr WCHAR kNoStringsLibrary[] = u"Could not get the componenet file name";

}  // namespace

void CZoruSheetSession::KeepOwner(PPROPSHEETUI_INFO info, void* plugin) {
  if (plugin != nullptr) m_pOwner = static_cast<IZoruSheetOwner*>(plugin);
  m_pParameters = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
  m_controller.m_pPrivateDevmode =
      m_pParameters != nullptr ? static_cast<_TPrivateDm*>(m_pParameters->pOEMDM) : nullptr;
}

bool CZoruSheetSession::PrepareObjects(HANDLE hPrinter, LPCWSTR stringsMethod, WCHAR* dataFile) {
  // A session of the printer the controller already serves keeps its service; another printer's
  // gets its own, the one before kept alive for those that hold it.
  std::unique_ptr<CPrinterService>& service = m_controller.m_pPrinterService;
  if (service == nullptr || service->PrinterHandle() != hPrinter) {
    auto made = std::make_unique<CPrinterService>(hPrinter);
    if (service != nullptr) m_controller.m_retiredPrinterServices.push_back(std::move(service));
    service = std::move(made);
  }
  // Without the driver's files (logged) the objects are still made, so that the session ends as
  // any other, but there is nothing to show.
  const bool found = m_controller.m_pPrinterService->Initialize();
  if (m_controller.m_pSnapShot == nullptr) {
    m_controller.m_pSnapShot = std::make_unique<CZoruSnapShot>();
    m_controller.m_pSnapShot->SetController(&m_controller);
  }
  if (m_controller.m_pCapabilityTicketManager == nullptr) {
    m_controller.m_pCapabilityTicketManager = std::make_unique<CDBCapabilityTicketManager>(&m_controller);
  }
  if (m_controller.m_pLayoutTicketManager == nullptr)
    m_controller.m_pLayoutTicketManager = std::make_unique<CDBCLayOutTicketManager>();
  // One reference on the strings library for the controller's life, however many sessions it sees.
  WCHAR stringsLibrary[MAX_PATH] = {};
  if (!m_controller.m_pPrinterService->getFilePathFromTag(u"ZORU_STRING_DLL", stringsLibrary)) {
    ZLogMessage(LogLevel::Error, stringsMethod, __LINE__, kNoStringsLibrary);
  } else if (m_controller.m_pStringLocalizer == nullptr) {
    m_controller.m_pStringLocalizer = CStringLocalize::Init(stringsLibrary);
  }
  if (m_controller.m_pPrinterService->DWGetZDFPath(dataFile) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, stringsMethod, __LINE__, u"The printer's data file is not known");
  }
  // The printer's web address is written where the sheets find it; one not found leaves the one before.
  static_cast<void>(m_controller.m_pPrinterService->BSetPrinterIPForEWS());
  return found;
}

HRESULT CZoruSheetSession::StartDocumentSheets(PPROPSHEETUI_INFO info, HANDLE hPrinter, void* plugin) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::DocumentPropertySheets";
  // The model is being built for the sheets until this ends, however it ends.
  m_dwBuildingDocumentSheets = 1;
  const ScopeExit built([this] { m_dwBuildingDocumentSheets = 0; });
  KeepOwner(info, plugin);
  DEVMODEW* publicDevmode = m_pParameters != nullptr ? m_pParameters->pPublicDM : nullptr;
  _TPrivateDm* block = nullptr;
  if (m_controller.m_Presentation.SheetObject() == nullptr || publicDevmode == nullptr ||
      publicDevmode->dmDriverExtra == 0 || !FindPrivateDevmode(publicDevmode, &block) ||
      !IsPrivateDmChecksumValid(block)) {
    return Handled;
  }
  WCHAR dataFile[MAX_PATH] = {};
  const bool prepared = PrepareObjects(hPrinter, kMethod, dataFile);

  if (m_controller.m_pCapabilityTicketManager != nullptr && m_controller.m_pPrinterService != nullptr) {
    m_controller.CreateConstraints(CZoruConstraintManager::ModeInteractive);
  }
  bool showable = m_controller.BuildSheetModel() && prepared;
  LocalRecord<ZoruRequestBlock> request =
      m_controller.PrepareSheetRequest(kMethod, info, hPrinter, dataFile, &showable);
  if (showable && m_controller.m_hResourceModule != nullptr) {
    if (m_controller.ShowSheet(m_controller.m_Presentation.SheetObject(), request.get(), kDocumentSheets,
                               FrameKindPropertySheet) != ZORU_SUCCESS ||
        m_controller.ShowSheet(m_controller.m_Presentation.TreeViewObject(), request.get(), kDocumentTreeView,
                               FrameKindTreeView) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The document's pages could not all be made");
    }
  }
  m_hPopupParent = nullptr;
  m_dwBuildingDocumentSheets = 0;
  m_controller.m_bConstraintGateFlag = 0;
  if (m_controller.RecordAppliedSelections() != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The selections the sheets open with could not be kept");
  }
  return Handled;
}

void CZoruSheetSession::End() {
  m_controller.ForgetModel();
  m_controller.m_hSheetWindow = nullptr;
  m_controller.m_hPreviewWindow = nullptr;
  // The sheet's parameters and their devmode belong to the core driver and end with the sheet.
  m_pParameters = nullptr;
  m_controller.m_pPrivateDevmode = nullptr;
  m_controller.m_Presentation.Free();
  if (m_controller.m_hResourceModule != nullptr && !FreeLibrary(m_controller.m_hResourceModule)) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::VFreeResourceInstance", __LINE__,
                u"Attempt to Free Resource DLL Failed.");
  }
  m_controller.m_hResourceModule = nullptr;
}
