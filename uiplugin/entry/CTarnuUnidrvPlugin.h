// The one COM object through which the core driver's UI enters the plug-in: its OEM UI plug-in,
// its PrintTicket provider and its MXDC plug-in. It owns, for its whole life, the configuration
// controller, the settings manager, the devmode object, the document-events object and the
// PrintTicket access object, all made when first needed, and hands each platform call to one of
// them.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <printoem.h>

#include <memory>
#include <vector>

#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/CZoruDevmode.h"
#include "uiplugin/events/CTarnuUIEvents.h"
#include "uiplugin/printschema/CZoruPTPCAccess.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

class CTarnuUnidrvPlugin : public IPrintOemUI2,
                           public IPrintOemPrintTicketProvider,
                           public IPrintOemUIMXDC,
                           public IZoruSheetOwner {
 public:
  // The signature and version of the plug-in's private devmode part.
  static constexpr DWORD Signature = 0x51585549;  // "QXUI" read from the high byte down
  static constexpr DWORD Version = 1;
  // The driver's private PrintSchema namespace.
  static constexpr const WCHAR* PrivateNamespace = PrintSchemaNamespaces::Private;
  static constexpr ULONG PublicDevmodeSize = 220;

  CTarnuUnidrvPlugin();
  virtual ~CTarnuUnidrvPlugin();
  CTarnuUnidrvPlugin(const CTarnuUnidrvPlugin&) = delete;
  CTarnuUnidrvPlugin& operator=(const CTarnuUnidrvPlugin&) = delete;

  // IUnknown of all three interfaces.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IPrintOemUI2.
  HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) override;
  HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
  HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODEW pPublicDM,
                                            PVOID pOEMDM) override;
  HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                               WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM,
                                               DWORD dwOld, DWORD* dwResult) override;
  HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) override;
  HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM, PVOID pOEMDM,
                                              ULONG ulQueryMode, void* pvProfileData, ULONG* pcbProfileData,
                                              ULONG* pflProfileData) override;
  HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) override;
  HRESULT STDMETHODCALLTYPE QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel,
                                               LPBYTE lpAttributeInfo) override;
  HRESULT STDMETHODCALLTYPE HideStandardUI(DWORD dwMode) override;
  HRESULT STDMETHODCALLTYPE DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                          PVOID pvOut, PINT piResult) override;

  // IPrintOemPrintTicketProvider (CTarnuUnidrvPluginProvider.cpp).
  HRESULT STDMETHODCALLTYPE GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) override;
  HRESULT STDMETHODCALLTYPE BindPrinter(HANDLE hPrinter, INT version, OEMPTOPTS* pOptions, INT* cNamespaces,
                                        BSTR** ppNamespaces) override;
  HRESULT STDMETHODCALLTYPE PublishPrintTicketHelperInterface(IUnknown* pHelper) override;
  HRESULT STDMETHODCALLTYPE QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) override;
  HRESULT STDMETHODCALLTYPE ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode,
                                                        PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                                        PVOID pPrivateDevmode) override;
  HRESULT STDMETHODCALLTYPE ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                                        PVOID pPrivateDevmode, IXMLDOMDocument2* pPrintTicket) override;
  HRESULT STDMETHODCALLTYPE CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket,
                                                      IXMLDOMDocument2* pCapabilities) override;
  HRESULT STDMETHODCALLTYPE ExpandIntentOptions(IXMLDOMDocument2* pPrintTicket) override;
  HRESULT STDMETHODCALLTYPE ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) override;

  // IPrintOemUIMXDC.
  HRESULT STDMETHODCALLTYPE AdjustImageableArea(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode,
                                                ULONG cbOEMDM, const void* pOEMDM, RECTL* prclImageableArea) override;
  HRESULT STDMETHODCALLTYPE AdjustImageCompression(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode,
                                                   ULONG cbOEMDM, const void* pOEMDM, INT* pCompressionMode) override;
  HRESULT STDMETHODCALLTYPE AdjustDPI(HANDLE hPrinter, ULONG cbDevMode, const DEVMODEW* pDevMode, ULONG cbOEMDM,
                                      const void* pOEMDM, LONG* pDPI) override;

  // The object's own operations (CTarnuUnidrvPluginObjects.cpp).
  // Creates the missing owned objects once; a later call does nothing until the flag is cleared.
  void Init();
  // Init for a printer known by its name only.
  void Init(LPCWSTR printerName);
  // Makes the settings manager when missing and initialises it for the printer; 0 or ZORU_FAILURE.
  [[nodiscard]] DWORD LoadSettingsManager(HANDLE hPrinter);
  void UnLoadSettingsManager();
  // Product-data key 1 of the controller's data file (0 when it cannot be read).
  void GetProductTypeFromProductData(int* productType);
  // Tells the core driver the option of one of its own features (the current option's name when
  // no option keyword is given).
  void SetPublicDevmodeOptionInOptItem(const DEVMODEW* publicDevmode, DWORD featureId, LPCSTR featureKeyword,
                                       LPCSTR optionKeyword);
  // Whether the application reports colour calibration (features 4324 and 4325 not both option 1).
  bool IsBPEReportedFromApplication();
  // The core driver's own PostScript features (CTarnuUnidrvPluginPostScript.cpp): their ids from
  // the data file (with the controller's printer service only), then the current option of each
  // told to the core driver by its keyword while a property sheet's UI object is held.
  void CheckForPSSettings();
  void SetOptionForPSSettings();
  DWORD PSFeatureCount() const { return m_dwPSFeatureCount; }
  const std::vector<DWORD>& PSFeatureIds() const { return m_PSFeatureIds; }

  // The two steps of a printer's deletion (CTarnuUnidrvPluginPrinterEvents.cpp): the per-user
  // keys of the printer's GUID in every user profile, when the GUID is well formed; the printer's
  // recorded data file, when it lies in a folder the driver extracts to.
  static void DWRegistrykeyDeletion(HANDLE hPrinter);
  static void deleteZDFFromTempFolder(HANDLE hPrinter);

  // The property sheets' way back into the plug-in (CTarnuUnidrvPluginSheets.cpp).
  [[nodiscard]] DWORD UpdateSnapshotToDevMode(POEMUIPSPARAM parameters) override;
  // The devmode's public choices into the snapshot as the user's, after its block when none is
  // given (CTarnuUnidrvPluginDevmode.cpp).
  [[nodiscard]] DWORD UpdateSnapshotFromDevMode(DEVMODEW* publicDevmode, _TPrivateDm* privateDevmode) override;
  // The snapshot into the public fields of a devmode whose block was just written from it.
  [[nodiscard]] DWORD UpdateSnapshotToDevMode(DEVMODEW* publicDevmode);
  IPrintCoreHelper* PrintCoreHelper() override { return m_pPrintCoreHelper; }

  LONG ReferenceCount() const { return m_cRef; }
  HANDLE Printer() const { return m_hPrinter; }
  CZoruConfigController* Controller() const { return m_pZoruConfigController.get(); }
  CZoruSettingsManager* SettingsManager() const { return m_pSettingsManager.get(); }
  CZoruDevmode* DevmodeObject() const { return m_poZoruDevmode.get(); }
  IPrintCoreHelper* CoreHelper() const { return m_pPrintCoreHelper; }
  IPrintCoreUI2* CoreUI() const { return m_pPrintCoreUI2; }
  IPrintOemDriverUI* DriverUI() const { return m_pOemDriverUI; }
  BSTR Namespace() const { return m_bstrNamespace; }

 private:
  // The settings key of the paper lock.
  static constexpr DWORD kPaperLockedKey = 31;

  // The controller and the devmode object that the devmode glue needs, and the snapshot when a
  // text for its absence is given; each missing one is refused under the method's name.
  bool HasGlueObjects(LPCWSTR method, LPCWSTR noSnapshot);
  // The controller's snapshot; null after refusing the missing controller or snapshot under the
  // method's name.
  IZoruSnapShot* ControllerSnapshot(LPCWSTR method);
  // The way between the devmode and the model, over the object's own controller, settings manager
  // and devmode object; the core driver is told its features through SetPublicDevmodeOptionInOptItem.
  DevmodeModelBridge Bridge();
  // The default block the devmode object wrote, completed by a model of the printer's defaults
  // with all it derives (the job's commands among it), so that the defaults print as the settings
  // of the sheets do. False, with the block as it was, when the model cannot write it.
  [[nodiscard]] bool WriteDefaultsThroughModel(POEMDMPARAM parameters);
  // A merged devmode made whole with the application's choices, as the document events make one
  // (CTarnuUIEvents::MergeApplicationDevmode): S_OK, or E_FAIL when the choices cannot be taken.
  [[nodiscard]] HRESULT MergeApplicationChoices(POEMDMPARAM parameters);
  // Printer upgrade and printer events (CTarnuUnidrvPluginPrinterEvents.cpp).
  // Records the thread's data-file version as the printer's previous driver version and drops the
  // printer's cached data-file path.
  void deleteZDFEntryFromRegistry(LPCWSTR printerName);
  static void getDriverVersion(HANDLE hPrinter);
  // The option ids of the printer's global devmode carried over to the new driver.
  void updateGlobalDevMode(LPCWSTR printerName);
  // Install date, the model asked of the printer and the web-server address.
  void InitializePrinterWork(LPCWSTR printerName);
  // The per-user keys of the printer and its extracted data file.
  static void DeletePrinterWork(LPCWSTR printerName);
  // Sets the namespace string when missing (an allocation failure throws E_OUTOFMEMORY).
  void SetNamespace();
  // The controller of a ticket request (CTarnuUnidrvPluginProvider.cpp): with a printer handle, an
  // existing controller is deleted when rebuild is set, Init makes what is missing, the controller
  // builds its model in the mode and the settings manager is loaded; the devmode object then gets
  // the settings manager. False when the model could not be built (a controller made for it goes).
  [[nodiscard]] bool PrepareTicketController(bool rebuild, DWORD mode);
  // Brings a conversion's devmode into the settings and the snapshot (its public fields too when
  // asked), and marks the block and the settings as coming from a PrintTicket (needs the controller
  // and the devmode object).
  void ImportTicketDevmode(LPCWSTR method, PDEVMODEW devmode, _TPrivateDm* block, bool withPublicFields);
  // A ticket's features on top of the block (inside devmode), then the block and the public fields
  // written from the model.
  [[nodiscard]] HRESULT ConvertTicketIntoDevmode(LPCWSTR method, IXMLDOMDocument2* printTicket, DEVMODEW* devmode,
                                                 _TPrivateDm* block);

  DWORD m_bInitialized = 0;
  LONG volatile m_cRef = 1;
  IPrintOemDriverUI* m_pOemDriverUI = nullptr;
  IPrintCoreHelper* m_pPrintCoreHelper = nullptr;
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<CTarnuUIEvents> m_pEvents;
  std::unique_ptr<CZoruDevmode> m_poZoruDevmode;
  std::unique_ptr<CZoruConfigController> m_pZoruConfigController;
  std::unique_ptr<CZoruSettingsManager> m_pSettingsManager;
  std::unique_ptr<CZoruPTPCAccess> m_pPTPCAccess;
  BSTR m_bstrNamespace = nullptr;
  IPrintCoreUI2* m_pPrintCoreUI2 = nullptr;
  DWORD m_dwPSFeatureCount = 0;
  std::vector<DWORD> m_PSFeatureIds;
};
