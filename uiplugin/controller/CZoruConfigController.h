// The hub of the UI plug-in: one per plug-in object. It owns the printer service, the feature
// snapshot, the configuration worker, the capability ticket manager, the string localizer
// reference and one feature-class object per class id, with the maps from feature ids to class
// ids and from class ids to objects. It builds the feature model from the data file for the mode a
// request needs and hands the platform's requests to the feature objects.
#pragma once

#include <windows.h>
#include <compstui.h>
#include <printoem.h>
#include <wingdi.h>

#include <list>
#include <map>
#include <memory>

#include "common/devmode/TPrivateDm.h"
#include "uiplugin/capability/CDBCapabilityTicketManager.h"
#include "uiplugin/capability/IZoruCapabilitySink.h"
#include "uiplugin/controller/IZoruConfigFeatureDataReader.h"
#include "uiplugin/controller/IZoruUIEvents.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/IZoruSnapShotOwner.h"
#include "uiplugin/worker/CZoruConfigWorker.h"
#include "uiplugin/worker/IZoruWorkerHost.h"

class CPrinterService;
class CStringLocalize;

class CZoruConfigController : public IZoruSnapShotOwner, public IZoruCapabilitySink, public IZoruWorkerHost {
 public:
  // Initialize modes, by caller.
  static constexpr DWORD ModePropertySheets = 0;
  static constexpr DWORD ModeConversions = 1;
  static constexpr DWORD ModeDeviceCapabilities = 2;
  static constexpr DWORD ModeDocumentEvent = 3;
  static constexpr DWORD ModePrintCapabilities = 4;
  // Constraint runs after one notification.
  static constexpr DWORD ConstraintRunLimit = 300;
  // The feature-map value of a feature id.
  struct FeatureEntry {
    IZoruFeature* feature;  // null when the object did not take the feature
    DWORD featureState;
    DWORD classId;
  };

  CZoruConfigController();
  ~CZoruConfigController() override;
  CZoruConfigController(const CZoruConfigController&) = delete;
  CZoruConfigController& operator=(const CZoruConfigController&) = delete;

  // Platform requests.
  virtual DWORD PrinterEvent(LPCWSTR printerName, int event, DWORD flags, LPARAM lParam);
  virtual DWORD DocumentEvent(HANDLE hPrinter, HDC hdc, int escape, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                              int* result, IZoruUIEvents* events, DEVMODEW* devmode);
  virtual DWORD DeviceCapabilities(POEMUIOBJ oemuiobj, HANDLE hPrinter, LPCWSTR deviceName, WORD capability,
                                   void* output, DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue,
                                   DWORD* result);
  virtual HRESULT DocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam, HANDLE hPrinter, void* plugin);
  virtual HRESULT DevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam, HANDLE hPrinter, void* plugin);
  // No colour profile is ever named by the plug-in.
  virtual HRESULT QueryColorProfile(HANDLE hPrinter, POEMUIOBJ oemuiobj, DEVMODEW* publicDevmode, void* oemDevmode,
                                    ULONG queryMode, LPWSTR profileName, DWORD profileNameBytes, DWORD flags,
                                    void* plugin);
  virtual DWORD ConvertPrintTicketToDevMode(IXMLDOMDocument2* printTicket);
  virtual DWORD ConvertDevModeToPrintTicket(IXMLDOMDocument2* printTicket);
  virtual DWORD CompletePrintCapabilities(IXMLDOMDocument2* printTicket, IXMLDOMDocument2* capabilities);
  // The paper size's object adjusts the imageable area of a devmode with a private block (model of
  // mode 1); E_FAIL without a model or an object.
  HRESULT AdjustImageableArea(HANDLE hPrinter, DEVMODEW* devmode, RECTL* imageableArea, _TPrivateDm* privateDevmode);

  // Per-option conversions of the feature objects.
  DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) override;
  DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) override;
  DWORD FreeData(DWORD featureId, void** data) override;
  virtual DWORD EscapeSubFeature(DWORD featureId, DWORD escape, void* in, void* out);

  // Builds the model once per controller (mode: the rows and the kinds of information to load).
  virtual DWORD Initialize(HANDLE hPrinter, IZoruUIEvents* events, DWORD mode);
  // Reads the capability tables of the mode again and creates the missing feature objects.
  virtual DWORD CreateFeaturesClassesforUI(IZoruUIEvents* events, DWORD mode);
  // A change journalled by the snapshot, passed to the owner of the feature.
  DWORD OnFeatureChanged(DWORD featureId, DWORD changeMode) override;

  // The capability ticket manager's records.
  DWORD featureBasicDetails(_FEATURE_BASIC_INFO* basicInfo) override;
  DWORD OptionsFactory(DWORD featureId, DWORD optionId, _ZORU_OPTION* option) override;
  DWORD featureTreeViewDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) override;

  // Feature look-up: the class id recorded for a feature, the object of a class id.
  DWORD GetClassID(DWORD featureId, DWORD* classId) override;
  DWORD GetFeatureClass(DWORD classId, IZoruFeature** feature) override;
  // The object that serves a feature: snapshot presence, class id, object; null when a step fails.
  IZoruFeature* FeatureObject(DWORD featureId);
  DWORD getFeatureCustomData(DWORD featureId, void* buffer) override;

  // Selections and constraints.
  DWORD NotifyingFeature() const override { return m_dwNotifyingFeature; }
  bool IsBuildingDocumentSheets() const override { return m_bDocumentSheetFlag != 0; }
  DWORD ExecuteConstraints(DWORD featureId, DWORD flag) override;
  DWORD UpdateChangedFIDListForApply(DWORD featureId, DWORD optionId) override;
  // The applied selections of the document features become the baseline of pending changes.
  DWORD RecordAppliedSelections();

  // The module named by the driver INI key "PRODUCT_DATA_FILE", loaded once.
  void LoadResourceModule(HANDLE hPrinter);

  IZoruSnapShot* GetSnapShot() override { return m_pSnapShot.get(); }
  CZoruSnapShot* SnapShot() { return m_pSnapShot.get(); }
  CPrinterService* GetPrinterService() override { return m_pPrinterService.get(); }
  CZoruConfigWorker* Worker() { return m_pConfigWorker.get(); }
  CDBCapabilityTicketManager* CapabilityTicketManager() { return m_pCapabilityTicketManager.get(); }
  HMODULE ResourceModule() const { return m_hResourceModule; }
  CStringLocalize* StringLocalizer() const { return m_pStringLocalizer; }
  DWORD InitializeMode() const { return m_dwInitializeMode; }
  DWORD FeatureCount() const { return m_dwFeatureCount; }
  DWORD RegionKind() const { return m_dwRegionKind; }
  DWORD ConstraintCounter() const { return m_dwConstraintCounter; }
  const std::map<DWORD, FeatureEntry>& FeatureMap() const { return m_FeatureMap; }
  const std::map<DWORD, std::unique_ptr<IZoruFeature>>& ClassMap() const { return m_ClassMap; }
  _TPrivateDm* PrivateDevmode() const { return m_pPrivateDevmode; }
  std::list<DWORD>& FeatureIdFilter() { return m_FeatureIdFilter; }

 private:
  // The objects of the class map in class-id order (objects that could not be made are skipped).
  template <typename Visit>
  void ForEachFeatureObject(Visit&& visit) {
    for (auto& entry : m_ClassMap) {
      if (entry.second != nullptr) visit(entry.second.get());
    }
  }
  // The object that converts a feature's options to reported indexes (logged when there is none).
  IZoruFeature* IndexObject(DWORD featureId, LPCWSTR method);
  // The object that owns a feature (logged when there is none).
  IZoruFeature* OwnerObject(DWORD featureId, LPCWSTR method);
  // The object of the QuickSet feature when it takes notifications, else null.
  IZoruFeature* QuickSetObject();

  _TPrivateDm* m_pPrivateDevmode = nullptr;
  std::unique_ptr<CZoruSnapShot> m_pSnapShot;
  std::unique_ptr<CZoruConfigWorker> m_pConfigWorker;
  std::unique_ptr<IZoruConfigFeatureDataReader> m_pFeatureDataReader;
  HMODULE m_hResourceModule = nullptr;
  std::unique_ptr<CDBCapabilityTicketManager> m_pCapabilityTicketManager;
  DWORD m_dwConstraintCounter = 0;
  DWORD m_dwPopupFlag = 1;
  DWORD m_bDocumentSheetFlag = 0;
  DWORD m_bConstraintGateFlag = 0;
  std::unique_ptr<CPrinterService> m_pPrinterService;
  DWORD m_dwNotifyingFeature = 0;
  DWORD m_dwInitializeMode = 0;
  std::list<DWORD> m_FeatureIdFilter;
  CStringLocalize* m_pStringLocalizer = nullptr;
  DWORD m_dwFeatureCount = 0;
  std::map<DWORD, FeatureEntry> m_FeatureMap;
  std::map<DWORD, std::unique_ptr<IZoruFeature>> m_ClassMap;
  std::map<DWORD, DWORD> m_AppliedSelections;
  std::list<DWORD> m_ChangedFeatures;
  DWORD m_dwUserGeoId = 0;
  DWORD m_dwRegionKind = CDBCapabilityTicketManager::RegionOther;
};
