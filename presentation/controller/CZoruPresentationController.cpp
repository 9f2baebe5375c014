#include "presentation/controller/CZoruPresentationController.h"

#include <algorithm>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/ScopeExit.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "common/tickets/CZoruTicketManager.h"
#include "presentation/frames/CZoruCPSUIFrame.h"
#include "presentation/frames/CZoruModalDialogFrame.h"
#include "presentation/frames/LibraryActivation.h"
#include "presentation/frames/TreeViewFrameSlot.h"
#include "presentation/widgets/CZoruRadioButton.h"
#include "presentation/widgets/CZoruWidgetFactory.h"
#include "presentation/widgets/WidgetTypes.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/contract/ZoruRequestBlock.h"
#include "uiplugin/contract/CZoruContainerInfo.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"
#include "uiplugin/contract/CZoruWindowInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"

namespace {

constexpr DWORD kLastActivePageFeature = 4297;
constexpr DWORD kPendingChangesFeature = 6079;
constexpr DWORD kNothingPending = 1;
constexpr DWORD kFocusLost = 0x10;
constexpr DWORD kPopupModeLimit = 2;
// SetCurrentSelectedOption: a selection made by the UI itself, without the user value.
constexpr DWORD kSelectionKind = 2;

// A layout record handed to one of the controller's steps; ZORU_FAILURE for a null record.
template <typename Record>
DWORD ToController(void* record, LONG_PTR controller, DWORD (CZoruPresentationController::*step)(Record&)) {
  if (record == nullptr || controller == 0) return ZORU_FAILURE;
  return (reinterpret_cast<CZoruPresentationController*>(controller)->*step)(*static_cast<Record*>(record));
}

}  // namespace

CZoruPresentationController::~CZoruPresentationController() {
  // The widgets go first, then the frame whose pages showed them.
  m_pWidgetController.reset();
  m_pFrame.reset();
}

DWORD CZoruPresentationController::ShowUI(IZoruConfigUICallbacksIntf* callbacks, IZoruSnapShot* snapshot,
                                          CZoruTicketManager* layoutTicketManager, ZoruRequestBlock* request,
                                          CStringLocalize* stringLocalizer, DWORD mode) {
  // The UI plug-in's localizer serves this library's texts, whatever comes of the call.
  CStringLocalize::SetSharedInstance(stringLocalizer);
  if (request == nullptr) return ZORU_FAILURE;
  WCHAR containerName[MAX_PATH];
  WCHAR layoutPath[MAX_PATH];
  std::copy(std::begin(request->wcsContainerName), std::end(request->wcsContainerName), containerName);
  std::copy(std::begin(request->wcsLayoutTicketPath), std::end(request->wcsLayoutTicketPath), layoutPath);
  containerName[MAX_PATH - 1] = u'\0';
  layoutPath[MAX_PATH - 1] = u'\0';
  if (callbacks == nullptr || snapshot == nullptr || layoutTicketManager == nullptr || stringLocalizer == nullptr) {
    return ZORU_FAILURE;
  }
  m_pOwner = callbacks;
  m_pSnapShot = snapshot;
  m_pLayoutManager = layoutTicketManager;
  m_pWidgetController = std::make_unique<CZoruWidgetController>(static_cast<int>(std::min(mode, kPopupModeLimit)));
  m_pStringLocalizer = stringLocalizer;
  if (m_pLayoutManager->SetTicket(layoutPath) != ZORU_SUCCESS) return ZORU_FAILURE;
  DWORD frameKind = 0;
  // A container without a frame kind keeps kind 0, which makes no frame.
  static_cast<void>(m_pLayoutManager->GetFrameTypefromContainerName(containerName, &frameKind));
  request->dwFrameKind = frameKind;
  if (m_pLayoutManager->EnumContainer(containerName, &OnEnumContainer, reinterpret_cast<LONG_PTR>(this)) ==
      ZORU_FAILURE) {
    return ZORU_FAILURE;
  }
  DWORD startPageKey = 0;
  DWORD userValue = 0;
  if (m_pSnapShot->GetCurrentSelectedOption(kLastActivePageFeature, &startPageKey, &userValue) != ZORU_SUCCESS) {
    startPageKey = 0;
    // Without a default either, the first page opens.
    static_cast<void>(m_pSnapShot->GetDefaultOption(kLastActivePageFeature, &startPageKey));
  }
  CreateFrame(frameKind, &request->hPage, request->pFrameContext, request->hResourceModule, startPageKey);
  return ZORU_SUCCESS;
}

DWORD CZoruPresentationController::OnEnumContainer(void* record, LONG_PTR controller) {
  return ToController(record, controller, &CZoruPresentationController::EnumWindowsOf);
}

DWORD CZoruPresentationController::EnumWindowsOf(CZoruContainerInfo& container) {
  m_containerId = container.m_ContainerID;
  CPrinterService* service = m_pOwner != nullptr ? m_pOwner->GetPrinterService() : nullptr;
  const BOOL knownFamily = service != nullptr ? service->BIsKnownDriverFamily() : FALSE;
  return m_pLayoutManager->EnumWindows(static_cast<DWORD>(m_containerId), &OnEnumWindow,
                                       reinterpret_cast<LONG_PTR>(this), knownFamily);
}

DWORD CZoruPresentationController::OnEnumWindow(void* record, LONG_PTR controller) {
  return ToController(record, controller, &CZoruPresentationController::AddWindow);
}

DWORD CZoruPresentationController::AddWindow(CZoruWindowInfo& window) {
  m_windowId = window.m_WindowID;
  CZoruWidgetFactory factory;
  std::unique_ptr<CZoruWidgetGroup> group = factory.CreateWidgetGroup(window);
  if (group != nullptr) {
    group->SetOwner(this);
    m_pWidgetController->AddGroup(m_windowId, std::move(group));
  }
  const DWORD status = m_pLayoutManager->EnumWidgets(static_cast<DWORD>(m_containerId), static_cast<DWORD>(m_windowId),
                                                     &OnEnumWidget, reinterpret_cast<LONG_PTR>(this));
  // Every widget registered so far takes the snapshot's value (earlier windows' again).
  m_pWidgetController->FillRegisteredWidgets(m_pSnapShot);
  return status;
}

DWORD CZoruPresentationController::OnEnumWidget(void* record, LONG_PTR controller) {
  return ToController(record, controller, &CZoruPresentationController::AddWidgetRow);
}

DWORD CZoruPresentationController::AddWidgetRow(CZoruWidgetInfo& record) {
  if (m_pSnapShot->IsFeaturePresent(static_cast<DWORD>(record.GetFeatureID()))) AddWidget(record);
  return ZORU_SUCCESS;
}

bool CZoruPresentationController::RegisterWidget(int key, int controlId, int featureId,
                                                 std::unique_ptr<CZoruWidget>& widget) {
  CZoruWidget* kept = widget.get();
  // A taken key leaves the new widget with the caller, who lets it go.
  if (m_pWidgetController->AddWidget(key, widget) != ZORU_SUCCESS) return false;
  m_pWidgetController->AddWidgetToGroup(m_windowId, kept);
  // The widget was just kept by the controller: it is never missing.
  static_cast<void>(m_pWidgetController->AssociateFeaturetoControl(featureId, kept));
  m_pWidgetController->MapControlToFeature(controlId, featureId);
  return true;
}

void CZoruPresentationController::AddWidget(CZoruWidgetInfo& record) {
  if (record.GetCtrlType() == WidgetType::RadioButton) {
    AddRadioOption(record);
    return;
  }
  CZoruWidgetFactory factory;
  std::unique_ptr<CZoruWidget> widget = factory.CreateWidget(record);
  if (widget == nullptr) return;
  RegisterWidget(record.GetControlID(), record.GetControlID(), record.GetFeatureID(), widget);
}

void CZoruPresentationController::AddRadioOption(CZoruWidgetInfo& record) {
  const int featureId = record.GetFeatureID();
  CZoruRadioButton* radio = nullptr;
  for (CZoruWidget* each : m_pWidgetController->FindFeatureWidgets(featureId)) {
    if (radio == nullptr && each->GetCtrlType() == WidgetType::RadioButton)
      radio = static_cast<CZoruRadioButton*>(each);
  }
  if (radio == nullptr) {
    CZoruWidgetFactory factory;
    std::unique_ptr<CZoruWidget> made = factory.CreateWidget(record);
    auto* candidate = static_cast<CZoruRadioButton*>(made.get());
    if (candidate == nullptr || !RegisterWidget(record.GetGroupID(), record.GetGroupID(), featureId, made)) return;
    radio = candidate;
  }
  radio->AddButton(std::make_unique<CZoruButton>(record));
  m_pWidgetController->MapControlToFeature(record.GetControlID(), featureId);
}

DWORD CZoruPresentationController::GetFeatureForControl(int controlId) {
  return m_pWidgetController != nullptr ? static_cast<DWORD>(m_pWidgetController->FeatureOfControl(controlId)) : 0;
}

HMODULE CZoruPresentationController::GetPresentationModule() { return PresentationModule(); }

DWORD CZoruPresentationController::CreateFrame(DWORD frameKind, ULONG_PTR* resultSlot, void* frameData,
                                               HMODULE resources, DWORD startPageKey) {
  if (frameData == nullptr) return ZORU_SUCCESS;
  switch (frameKind) {
    case FramePropertySheet:
      m_pFrame = std::make_unique<CZoruCPSUIFrame>(resources, frameData);
      break;
    case FramePopup:
      m_pFrame = std::make_unique<CZoruModalDialogFrame>(resources, frameData);
      break;
    case FrameTreeView:
      m_pFrame = MakeTreeViewFrame(resources, frameData);
      break;
    default:
      break;
  }
  if (m_pFrame != nullptr) {
    m_pFrame->CreateFrames(m_pWidgetController.get(), resultSlot, 1, resources, startPageKey, this);
  }
  return ZORU_SUCCESS;
}

DWORD CZoruPresentationController::ReportWidgetChange(IZoruWidget* widget, DWORD flags) {
  if (widget == nullptr) return ZORU_FAILURE;
  if (m_pOwner == nullptr || m_pSnapShot == nullptr || m_pWidgetController == nullptr) return ZORU_SUCCESS;
  // A change that memory running out stops on its way may have dropped the person's pick or left
  // the model half changed (its constraints not all run): no later change mends that, so this
  // sheet never applies the settings from then on (Cancel still closes it).
  const ScopeFail leftUnfinished([this] { m_bChangeLeftUnfinished = true; });
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  // The snapshot was checked above: the controls are always refreshed from it.
  const auto updateControls = [this] { static_cast<void>(m_pWidgetController->UpdateControls(m_pSnapShot)); };
  if ((flags & kFocusLost) != 0) {
    // The controls are refreshed from the snapshot whatever the owner made of the lost focus.
    static_cast<void>(m_pOwner->OnKillFocusNotify(featureId, nullptr, 0));
    updateControls();
  } else {
    // The owner logs what it could not do; the controls are refreshed from the snapshot as it stands, so
    // a change it refused shows as refused.
    static_cast<void>(m_pOwner->SetCheckPoint(featureId, 1));
    m_pWidgetController->WriteWidgetValue(static_cast<CZoruWidget*>(widget), m_pSnapShot, flags);
    static_cast<void>(m_pOwner->OnNotify(featureId, 1));
    updateControls();
    DWORD refresh = 0;
    if (m_pOwner->OnNotifyPost(featureId, &refresh, 1, 0) == ZORU_SUCCESS && refresh == 1) {
      updateControls();
    }
  }
  TellSheet(widget);
  return ZORU_SUCCESS;
}

DWORD CZoruPresentationController::ChangesTakenWhole() {
  if (!m_bChangeLeftUnfinished) return ZORU_SUCCESS;
  ZLogMessage(LogLevel::Error, u"CZoruPresentationController::ChangesTakenWhole", __LINE__,
              u"A change could not be taken whole; the settings are not applied");
  return ZORU_FAILURE;
}

void CZoruPresentationController::TellSheet(IZoruWidget* widget) {
  CZoruWidgetGroup* page = widget->GetPageInfo();
  DWORD pending = 0;
  DWORD userValue = 0;
  if (page == nullptr ||
      m_pSnapShot->GetCurrentSelectedOption(kPendingChangesFeature, &pending, &userValue) != ZORU_SUCCESS) {
    return;
  }
  m_pWidgetController->KeepSheetWindows(page->Window());
  HWND sheet = m_pWidgetController->SheetWindow();
  if (sheet == nullptr) return;
  SendMessageW(sheet, pending == kNothingPending ? PSM_UNCHANGED : PSM_CHANGED,
               reinterpret_cast<WPARAM>(m_pWidgetController->PageWindow()), 0);
}

DWORD CZoruPresentationController::SetActivePage(DWORD windowId) {
  if (m_pSnapShot == nullptr) return ZORU_FAILURE;
  const DWORD featureId = kLastActivePageFeature;
  return m_pSnapShot->SetCurrentSelectedOption(&featureId, &windowId, kSelectionKind, 0, 0, 1, 0);
}

DWORD CZoruPresentationController::RefreshPage(CZoruWidgetGroup* page) {
  if (m_pWidgetController == nullptr || m_pSnapShot == nullptr) return ZORU_FAILURE;
  // The settings tree is another presentation object on the same snapshot: its refresh takes the
  // journal entries of what was chosen there, so a page shown afterwards reads its widgets again.
  m_pWidgetController->RefillGroup(page, m_pSnapShot);
  return m_pWidgetController->UpdateControls(m_pSnapShot);
}
