// The document events of the driver UI, one object per plug-in object. When an application creates
// or resets a device context, the devmode it brings is checked for the driver's private block
// (falling back to the driver's default devmode), its public choices are brought into the feature
// snapshot, and a working copy with the resulting public fields and private block is handed to the
// platform in its place. The object also merges public devmode fields into the snapshot for the
// controller and installs the driver's print processor on the printer.
#pragma once

#include <windows.h>
#include <printoem.h>

#include <functional>
#include <list>
#include <vector>

#include "common/devmode/TPrivateDm.h"
#include "common/settings/SettingsKeyValues.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/IZoruUIEvents.h"

class CZoruConfigController;
class CZoruDevmode;

class CTarnuUIEvents : public IZoruUIEvents {
 public:
  // The events the object asks to be called for.
  static constexpr DWORD FilteredEventCount = 4;
  // The driver's default devmode for a printer (empty when it cannot be had); by default the
  // spooler's DocumentPropertiesW.
  using DefaultDevmodeSource = std::function<std::vector<BYTE>(HANDLE hPrinter, LPCWSTR printerName)>;

  CTarnuUIEvents();
  ~CTarnuUIEvents() override;
  CTarnuUIEvents(const CTarnuUIEvents&) = delete;
  CTarnuUIEvents& operator=(const CTarnuUIEvents&) = delete;

  // A document event of the platform: S_OK with *piResult set, or E_FAIL.
  [[nodiscard]] HRESULT DocumentEvent(CZoruConfigController* controller, CZoruDevmode* devmode, HANDLE hPrinter,
                                      HDC hdc, int escape, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                                      PINT piResult, IPrintCoreHelper* coreHelper);
  // A fresh working copy of the devmode being prepared, with its private block; 0 or ZORU_FAILURE.
  [[nodiscard]] DWORD GetPrivateDevmode();
  // The working copy's block into the snapshot, then its public fields.
  [[nodiscard]] DWORD UpdateSnapshotFromDevmode() override;
  // Public fields that differ from the block's mirrors become user selections.
  [[nodiscard]] HRESULT MergeFromPublicDevmode(CZoruConfigController* controller, const DEVMODEW* publicDevmode,
                                               const _TPrivateDm* privateDevmode);
  // A merge of an application's devmode (DocumentPropertiesW with an input devmode) made whole, as
  // a document event makes the application's devmode whole: the public fields the application set
  // and changed are chosen in a model of the merged block, through the constraints, and the changed
  // settings and the model's public fields are written into the merged devmode. A merged devmode
  // without such a choice whose public fields already tell its block, or without a block, is left
  // as it is. False, with the merged devmode as it was, when the model cannot take the choices.
  [[nodiscard]] bool MergeApplicationDevmode(HANDLE hPrinter, const DEVMODEW& application, DEVMODEW* merged);
  // The snapshot's selections into the public fields of a devmode.
  [[nodiscard]] DWORD MergeToPublicDevmode(CZoruConfigController* controller, DEVMODEW* publicDevmode,
                                           IPrintCoreHelper* coreHelper);
  // The print processor named by the driver INI ("Component_F_B") on the printer.
  void UpdatePrintProcessor(LPCWSTR printerName);
  // The custom page size of a PostScript device, told to the core driver.
  void SetCustomPageSize(DEVMODEW* devmode, DWORD devmodeSize, _TPrivateDm* privateDevmode,
                         IPrintCoreHelper* coreHelper);

  void SetDefaultDevmodeSource(DefaultDevmodeSource source) { m_defaultDevmodeSource = std::move(source); }
  // The features the last event found changed by the application behind the driver's back.
  const std::list<DWORD>& ApplicationChangedFeatures() const { return m_applicationChanged; }

 private:
  [[nodiscard]] HRESULT PrepareDevmode(HANDLE hPrinter, int escape, ULONG cbIn, PVOID pvIn,
                                       std::vector<BYTE>* defaultDevmode);
  [[nodiscard]] HRESULT BringDevmodeIntoModel(HANDLE hPrinter, HDC hdc, int escape, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                              PVOID pvOut, PINT piResult);
  void ReadPdlType(LONG* pdlType);
  // The settings the model gives now, to be compared after the merge; none when they cannot be had.
  void TakeSettingsBeforeMerge();
  // The merge's changes into the block: the block keeps every setting the merge left as it was
  // (an account id's presence, a printer language only the block names), takes those it changed.
  [[nodiscard]] bool StoreMergedSettings();
  // The way between the devmode and the model, over the controller and the devmode object with its
  // settings manager.
  DevmodeModelBridge Bridge(CZoruConfigController* controller) const;
  void FreeWorkingCopy();
  void ClearMembers();

  CZoruConfigController* m_pController = nullptr;
  CZoruDevmode* m_pZoruDevmode = nullptr;
  IPrintCoreHelper* m_pCoreHelper = nullptr;
  _TPrivateDm* m_ptZoruOemDevmode = nullptr;
  DEVMODEW* m_pWorkingCopy = nullptr;  // local heap; the platform's once handed out
  DEVMODEW* m_ptDevmode = nullptr;
  DEVMODEW* m_pWorkingDevmode = nullptr;
  DWORD m_dwWorkingSize = 0;
  std::list<DWORD> m_applicationChanged;
  // The settings the model gave as the block was loaded, before the application's public fields
  // were merged: what differs from them afterwards is what the merge changed.
  SettingsKeyValues m_settingsBeforeMerge;
  DefaultDevmodeSource m_defaultDevmodeSource;
};
