// The hub of the UI plug-in: one per plug-in object. It owns the printer service, the feature
// snapshot, the configuration worker, the capability ticket manager, the string localizer
// reference and the feature-class objects (CZoruFeatureClasses). It builds the feature model from
// the data file for the mode a request needs and hands the platform's requests to the feature
// objects. Units of their own work behind it and its members forward to them: the notification
// queue (CZoruNotificationQueue), the pending changes (CZoruPendingChanges), the presentation
// library (CZoruPresentationLibrary), the property-sheet session (CZoruSheetSession), and, made
// where they are used, the conflicts after a change (CZoruConflictCollection), the conflict
// dialog's content (CZoruConflictDialog), the localized names (CZoruLocalizedNames) and the
// printer's model check (CZoruPrinterModelCheck).
#pragma once

#include <windows.h>
#include <compstui.h>
#include <printoem.h>
#include <wingdi.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "common/devmode/TPrivateDm.h"
#include "uiplugin/capability/CDBCapabilityTicketManager.h"
#include "uiplugin/capability/IZoruCapabilitySink.h"
#include "uiplugin/checkpoints/CZoruCheckPoint.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/constraints/IZoruConstraintHost.h"
#include "uiplugin/controller/CZoruConstraintHold.h"
#include "uiplugin/controller/CZoruFeatureClasses.h"
#include "uiplugin/controller/CZoruNotificationQueue.h"
#include "uiplugin/controller/CZoruPendingChanges.h"
#include "uiplugin/controller/CZoruPresentationLibrary.h"
#include "uiplugin/controller/CZoruSheetSession.h"
#include "uiplugin/contract/IZoruPresentationIntf.h"
#include "uiplugin/controller/IZoruSheetOwner.h"
#include "uiplugin/contract/ZoruRequestBlock.h"
#include "uiplugin/controller/IZoruConfigFeatureDataReader.h"
#include "uiplugin/controller/IZoruUIEvents.h"
#include "uiplugin/layout/CDBCLayOutTicketManager.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/IZoruSnapShotOwner.h"
#include "uiplugin/worker/CZoruConfigWorker.h"
#include "uiplugin/worker/IZoruWorkerHost.h"

class CPrinterService;
class CStringLocalize;
class CZoruConfigUICallbacksIntf;
class CZoruPrinterModelCheck;

class CZoruConfigController : public IZoruSnapShotOwner,
                              public IZoruCapabilitySink,
                              public IZoruWorkerHost,
                              public IZoruConstraintHost {
 public:
  // Initialize modes, by caller.
  static constexpr DWORD ModePropertySheets = 0;
  static constexpr DWORD ModeConversions = 1;
  static constexpr DWORD ModeDeviceCapabilities = 2;
  static constexpr DWORD ModeDocumentEvent = 3;
  static constexpr DWORD ModePrintCapabilities = 4;
  // Constraint runs after one notification.
  static constexpr DWORD ConstraintRunLimit = 300;
  // A queued notification of a changed feature (reasons 0-2; only 1 is acted upon).
  using NotificationEntry = CZoruNotificationQueue::Entry;
  // The feature-map value of a feature id.
  using FeatureEntry = CZoruFeatureClasses::FeatureEntry;

  CZoruConfigController();
  ~CZoruConfigController() override;
  CZoruConfigController(const CZoruConfigController&) = delete;
  CZoruConfigController& operator=(const CZoruConfigController&) = delete;

  // Platform requests.
  virtual DWORD PrinterEvent(LPCWSTR printerName, int event, DWORD flags, LPARAM lParam);
  virtual DWORD DocumentEvent(HANDLE hPrinter, HDC hdc, int escape, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                              int* result, IZoruUIEvents* events, DEVMODEW* devmode);
  [[nodiscard]] virtual DWORD DeviceCapabilities(POEMUIOBJ oemuiobj, HANDLE hPrinter, LPCWSTR deviceName,
                                                 WORD capability, void* output, DEVMODEW* publicDevmode,
                                                 void* oemDevmode, DWORD oldValue, DWORD* result);
  [[nodiscard]] virtual HRESULT DocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam, HANDLE hPrinter,
                                                       void* plugin);
  [[nodiscard]] virtual HRESULT DevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam, HANDLE hPrinter,
                                                     void* plugin);
  // No colour profile is ever named by the plug-in.
  [[nodiscard]] virtual HRESULT QueryColorProfile(HANDLE hPrinter, POEMUIOBJ oemuiobj, DEVMODEW* publicDevmode,
                                                  void* oemDevmode, ULONG queryMode, LPWSTR profileName,
                                                  DWORD profileNameBytes, DWORD flags, void* plugin);
  // The features' answers (HRESULTs as DWORDs, the last feature's); must be looked at. chooseFirst,
  // when given, makes the ticket's choices the features do not convert (its copy count) before
  // any feature converts, so that what their constraints select gives way to the ticket's own.
  [[nodiscard]] virtual DWORD ConvertPrintTicketToDevMode(IXMLDOMDocument2* printTicket,
                                                          const std::function<void()>& chooseFirst = {});
  [[nodiscard]] virtual DWORD ConvertDevModeToPrintTicket(IXMLDOMDocument2* printTicket);
  [[nodiscard]] virtual DWORD CompletePrintCapabilities(IXMLDOMDocument2* printTicket, IXMLDOMDocument2* capabilities);
  // The paper size's object adjusts the imageable area of a devmode with a private block (model of
  // mode 1); E_FAIL without a model or an object.
  [[nodiscard]] HRESULT AdjustImageableArea(HANDLE hPrinter, DEVMODEW* devmode, RECTL* imageableArea,
                                            _TPrivateDm* privateDevmode);

  // The model a printer reports against the model stored for the printer ("UpdateNowModelId"): 1
  // when the id is unknown (0 or below), 2 when it is the stored one, 3 when it differs; a new id
  // is stored with the data file name reset, so that the next initialisation extracts the new
  // model's data file.
  [[nodiscard]] DWORD comparePrinterModels(DWORD modelId);
  // The model name the printer reports through the host-I/O library (into a buffer of
  // CHstIOQuery::ModelNameBytes bytes), then CompareDeviceModelName; 0 when the printer could not be
  // asked or named no model.
  [[nodiscard]] DWORD UpdatePrinterModelFromDevice(DWORD* modelId, char* modelName);
  // The model id of a device model name (at most CHstIOQuery::ModelNameBytes bytes) in the known
  // models of the printer's product type, 0 when unknown; then comparePrinterModels of that id.
  [[nodiscard]] DWORD CompareDeviceModelName(DWORD* modelId, const char* modelName);
  // Product-data key 1 of the printer's data file; 0 when it cannot be read.
  int ProductType();

  // Per-option conversions of the feature objects.
  [[nodiscard]] DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  [[nodiscard]] DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) override;
  [[nodiscard]] DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) override;
  [[nodiscard]] DWORD FreeData(DWORD featureId, void** data) override;
  [[nodiscard]] virtual DWORD EscapeSubFeature(DWORD featureId, DWORD escape, void* in, void* out);

  // Property sheets and pop-ups. The plug-in argument of the sheets is the plug-in's
  // IZoruSheetOwner.
  [[nodiscard]] DWORD LoadPresentationLibrary(HANDLE hPrinter, IZoruPresentationIntf** slot);
  IZoruPresentationIntf* ShowPopup(ZoruRequestBlock* request);
  [[nodiscard]] DWORD ShowContainerPopup(DWORD dialogId, LPCWSTR containerName);
  [[nodiscard]] DWORD ShowConstraintPopup(DWORD dialogId, LPCWSTR containerName,
                                          const ZoruConflictList& choices) override;
  [[nodiscard]] DWORD WindowsDialogPopups(DWORD captionStringId, DWORD textStringId) override;
  // The feature's localized name into a buffer of MAX_PATH characters.
  [[nodiscard]] DWORD ReadString(DWORD featureId, LPWSTR featureString);

  // Notifications, conflicts and apply.
  [[nodiscard]] DWORD SetCheckPoint(DWORD featureId, DWORD flag);
  [[nodiscard]] DWORD AddNotification(DWORD featureId, DWORD optionId, DWORD reason, DWORD kind);
  [[nodiscard]] DWORD ProcessNotificationList();
  [[nodiscard]] DWORD OnNotify(DWORD featureId, DWORD flag);
  [[nodiscard]] DWORD OnNotifyPost(DWORD featureId, DWORD* refresh, DWORD flag, DWORD noDialog);
  // Whether the last OnNotifyPost found the feature's option in conflict with other settings (the
  // conflict dialog's list held two entries or more), also when no dialog was shown.
  bool LastNotifyConflicted() const { return m_bLastNotifyConflicted; }
  [[nodiscard]] DWORD DoProcessConflict(DWORD featureId, DWORD optionId, DWORD* conflict);
  // The conflict list's visitor: kind 1 lets each entry name its constraint sources, kind 2 copies
  // the entries into the controller's conflict list (OnNotifyPost collects through
  // CZoruConflictCollection).
  struct ConflictCallbackRecord {
    DWORD kind;
    CZoruConfigController* controller;
  };
  [[nodiscard]] static DWORD ConflictListCB(ConflictCallbackRecord* record, DWORD featureId, DWORD optionId);
  [[nodiscard]] DWORD DisplayConflictDialog(const ZoruConflictList& conflicts, DWORD dialogId, LPCWSTR containerName);
  // Every feature object's OnApplySettings, then the snapshot into the devmode; ZORU_FAILURE when
  // the devmode could not take it.
  [[nodiscard]] DWORD ApplySettings();
  void InvalidatePreviews();
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value);
  // Loads the data file's constraints for the mode (0 the document sheets, 1 events and tickets).
  DWORD CreateConstraints(DWORD mode);
  // The current option of each document feature.
  CZoruConstraintHold::Selections CurrentSelections();
  // A road that selected past the constraints (a ticket, a settings block, an application's public
  // fields) is held to them (CZoruConstraintHold); nothing happens without constraints. The
  // selections that gave way are logged and kept until the next hold.
  void HoldSelectionsToConstraints(const CZoruConstraintHold::Selections& before);
  const std::vector<CZoruConstraintHold::GivenWay>& SelectionsGivenWay() const { return m_SelectionsGivenWay; }
  // The plug-in's devmode import: constraint actions gated on it may run, and the document sheets'
  // model counts as built.
  void OnDevmodeImported() {
    m_bConstraintGateFlag = 1;
    m_Session.DocumentSheetsBuilt();
  }

  // The constraint engine's view (IZoruConstraintHost).
  CZoruSnapShot* ConstraintSnapShot() override { return m_pSnapShot.get(); }
  IZoruFeature* ConstraintFeatureObject(DWORD featureId) override { return FeatureObject(featureId); }
  bool ConstraintGateOpen() const override { return m_bConstraintGateFlag != 0; }
  bool PopupsAllowed() const override { return m_dwPopupFlag != 0; }

  // Builds the model once per controller (mode: the rows and the kinds of information to load).
  [[nodiscard]] virtual DWORD Initialize(HANDLE hPrinter, IZoruUIEvents* events, DWORD mode);
  // Reads the capability tables of the mode again and creates the missing feature objects.
  [[nodiscard]] virtual DWORD CreateFeaturesClassesforUI(IZoruUIEvents* events, DWORD mode);
  // A change journalled by the snapshot, passed to the owner of the feature.
  [[nodiscard]] DWORD OnFeatureChanged(DWORD featureId, DWORD changeMode) override;

  // The capability ticket manager's records.
  [[nodiscard]] DWORD featureBasicDetails(_FEATURE_BASIC_INFO* basicInfo) override;
  [[nodiscard]] DWORD OptionsFactory(DWORD featureId, DWORD optionId, _ZORU_OPTION* option) override;
  [[nodiscard]] DWORD featureTreeViewDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) override;

  // Feature look-up: the class id recorded for a feature, the object of a class id.
  [[nodiscard]] DWORD GetClassID(DWORD featureId, DWORD* classId) override;
  [[nodiscard]] DWORD GetFeatureClass(DWORD classId, IZoruFeature** feature) override;
  // The object that serves a feature: snapshot presence, class id, object; null when a step fails.
  IZoruFeature* FeatureObject(DWORD featureId);
  // The selections of the features kept per user and printer rather than in the devmode (the
  // device settings) stored where the driver reads them, and the printer asked again at the next
  // media query: what the sheets do when closed with OK. ZORU_FAILURE when they cannot be stored.
  [[nodiscard]] DWORD StoreFeaturesKeptPerUser();
  [[nodiscard]] DWORD getFeatureCustomData(DWORD featureId, void* buffer) override;
  // Settings Dword key 0 of the kept devmode.
  bool DevmodeApplicationFlags(DWORD* flags) override;

  // Selections and constraints.
  DWORD NotifyingFeature() const override { return m_dwNotifyingFeature; }
  void SetNotifyingFeature(DWORD featureId) { m_dwNotifyingFeature = featureId; }
  bool IsBuildingDocumentSheets() const override { return m_Session.BuildingDocumentSheets(); }
  [[nodiscard]] DWORD ExecuteConstraints(DWORD featureId, DWORD flag) override;
  [[nodiscard]] DWORD UpdateChangedFIDListForApply(DWORD featureId, DWORD optionId) override;
  // The applied selections of the document features become the baseline of pending changes.
  [[nodiscard]] DWORD RecordAppliedSelections();

  // The module named by the driver INI key "PRODUCT_DATA_FILE", loaded once.
  void LoadResourceModule(HANDLE hPrinter);

  IZoruSnapShot* GetSnapShot() override { return m_pSnapShot.get(); }
  CZoruSnapShot* SnapShot() { return m_pSnapShot.get(); }
  CPrinterService* GetPrinterService() override { return m_pPrinterService.get(); }
  HMODULE GetResourceModule() override { return m_hResourceModule; }
  bool ConstraintsAwaited() const override {
    return m_dwInitializeMode == ModePropertySheets && m_pConstraintManager == nullptr;
  }
  CZoruConfigWorker* Worker() { return m_pConfigWorker.get(); }
  CDBCapabilityTicketManager* CapabilityTicketManager() { return m_pCapabilityTicketManager.get(); }
  HMODULE ResourceModule() const { return m_hResourceModule; }
  CStringLocalize* StringLocalizer() const { return m_pStringLocalizer; }
  DWORD InitializeMode() const { return m_dwInitializeMode; }
  // Whether the model holds the PrintTicket names of every feature: built, in a mode that reads
  // them, without a feature filter.
  bool LoadedEveryFeatureName() const;
  DWORD FeatureCount() const { return m_dwFeatureCount; }
  DWORD RegionKind() const { return m_dwRegionKind; }
  DWORD ConstraintCounter() const { return m_dwConstraintCounter; }
  CZoruConstraintManager* ConstraintManager() const { return m_pConstraintManager.get(); }
  CDBCLayOutTicketManager* LayoutTicketManager() const { return m_pLayoutTicketManager.get(); }
  IZoruConfigUICallbacksIntf* UICallbacks() const;
  CZoruCheckPoint& CheckPoint() { return m_CheckPoint; }
  const std::list<NotificationEntry>& NotificationList() const { return m_NotificationList.Entries(); }
  const std::list<DWORD>& ChangedFeatures() const { return m_PendingChanges.ChangedFeatures(); }
  IZoruPresentationIntf* SheetPresentation() { return m_Presentation.SheetObject(); }
  IZoruPresentationIntf* TreeViewPresentation() { return m_Presentation.TreeViewObject(); }
  HWND SheetWindow() const { return m_hSheetWindow; }
  // The open property sheet's parameters (the core driver's), null between sessions.
  POEMUIPSPARAM SheetParameters() const { return m_Session.Parameters(); }
  HWND PreviewWindow() const { return m_hPreviewWindow; }
  const std::map<DWORD, FeatureEntry>& FeatureMap() const { return m_FeatureClasses.FeatureMap(); }
  const std::map<DWORD, std::unique_ptr<IZoruFeature>>& ClassMap() const { return m_FeatureClasses.ClassMap(); }
  _TPrivateDm* PrivateDevmode() const { return m_pPrivateDevmode; }
  std::list<DWORD>& FeatureIdFilter() { return m_FeatureIdFilter; }

 private:
  // The object that converts a feature's options to reported indexes (logged when there is none).
  IZoruFeature* IndexObject(DWORD featureId, LPCWSTR method);
  // The object that owns a feature (logged when there is none).
  IZoruFeature* OwnerObject(DWORD featureId, LPCWSTR method);
  // The object of the QuickSet feature when it takes notifications, else null.
  IZoruFeature* QuickSetObject();
  // The paper's object told that the medium's constraints ran: the custom form that is the paper
  // takes its own borderless setting where the medium now allows it.
  void FormBorderlessFollowsMedium(DWORD requestingFeatureId);
  // Whether the last pop-up shown was answered with Undo.
  bool UndoAnswered();
  // After a pop-up: the change rolled back when it was answered with Undo; the controls refreshed.
  void AfterPopup(DWORD* refresh, bool undone);
  friend class CZoruSheetSession;
  // The model let go (snapshot, capability ticket manager, queued notifications, conflicts, check
  // point, pending changes): the next request builds it afresh.
  void ForgetModel();

  // What DocumentPropertySheets and DevicePropertySheets share (the sheet session's): the plug-in
  // (when given), the sheet's parameters and their private devmode; the session's objects.
  void KeepSheetOwner(PPROPSHEETUI_INFO info, void* plugin);
  // Loads the sheet and tree-view objects not loaded yet.
  void LoadMissingPresentationObjects(HANDLE hPrinter);
  [[nodiscard]] bool PrepareSessionObjects(HANDLE hPrinter, LPCWSTR stringsMethod, WCHAR* dataFile);
  void OpenFeatureObjects();
  // The sheets' model from the capability tables, the feature objects opened on the devmode.
  bool BuildSheetModel();
  // The sheets' request block with its resource module, frame context and data file; showable
  // turns false when the path does not fit.
  LocalRecord<ZoruRequestBlock> PrepareSheetRequest(LPCWSTR method, PPROPSHEETUI_INFO info, HANDLE hPrinter,
                                                    LPCWSTR dataFile, bool* showable);
  [[nodiscard]] DWORD ShowSheet(IZoruPresentationIntf* presentation, ZoruRequestBlock* request, LPCWSTR container,
                                DWORD frameKind);
  [[nodiscard]] HRESULT DocumentSheetsInit(PPROPSHEETUI_INFO info, HANDLE hPrinter, void* plugin);
  // The end of the sheet session: the snapshot, the presentation objects and library, the resource
  // module.
  void EndSession();
  // The model check of the printer with the controller's worker and printer service.
  CZoruPrinterModelCheck PrinterModelCheck();

  std::unique_ptr<CZoruConstraintManager> m_pConstraintManager;
  std::unique_ptr<CDBCLayOutTicketManager> m_pLayoutTicketManager;
  std::unique_ptr<CZoruConfigUICallbacksIntf> m_pUICallbacks;
  bool m_bLastNotifyConflicted = false;
  CZoruPresentationLibrary m_Presentation;
  HWND m_hSheetWindow = nullptr;
  HWND m_hPreviewWindow = nullptr;
  CZoruCheckPoint m_CheckPoint;
  std::vector<CZoruConstraintHold::GivenWay> m_SelectionsGivenWay;
  CZoruNotificationQueue m_NotificationList;
  ZoruConflictList m_ConflictList;
  // Nesting of OnNotify: the constraint counter starts afresh only for the outermost one.
  DWORD m_dwNotifyDepth = 0;

  _TPrivateDm* m_pPrivateDevmode = nullptr;
  std::unique_ptr<CZoruSnapShot> m_pSnapShot;
  std::unique_ptr<CZoruConfigWorker> m_pConfigWorker;
  std::unique_ptr<IZoruConfigFeatureDataReader> m_pFeatureDataReader;
  HMODULE m_hResourceModule = nullptr;
  std::unique_ptr<CDBCapabilityTicketManager> m_pCapabilityTicketManager;
  DWORD m_dwConstraintCounter = 0;
  DWORD m_dwPopupFlag = 1;
  // A pop-up was shown since the last check point: its Undo answer belongs to the change.
  bool m_bPopupShownForChange = false;
  DWORD m_bConstraintGateFlag = 0;
  std::unique_ptr<CPrinterService> m_pPrinterService;
  // Services a later session replaced: the worker and the features keep the address they were made
  // with, so a replaced one lives as long as the controller.
  std::vector<std::unique_ptr<CPrinterService>> m_retiredPrinterServices;
  DWORD m_dwNotifyingFeature = 0;
  DWORD m_dwInitializeMode = 0;
  std::list<DWORD> m_FeatureIdFilter;
  CStringLocalize* m_pStringLocalizer = nullptr;
  DWORD m_dwFeatureCount = 0;
  CZoruFeatureClasses m_FeatureClasses;
  CZoruPendingChanges m_PendingChanges;
  DWORD m_dwUserGeoId = 0;
  DWORD m_dwRegionKind = CDBCapabilityTicketManager::RegionOther;
  // Last: it names the objects above.
  CZoruSheetSession m_Session{*this};
};
