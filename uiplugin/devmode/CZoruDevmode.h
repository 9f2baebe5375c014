// The plug-in's side of the core driver's DevMode protocol for the private devmode block, and the
// bridge between the block, the settings manager and the snapshot. The controller is reached
// through the operations its worker uses (snapshot and printer service).
#pragma once

#include <windows.h>
#include <printoem.h>

#include <list>

#include "common/devmode/TPrivateDm.h"

class CZoruSettingsManager;
class IZoruSnapShot;
class IZoruWorkerHost;

class CZoruDevmode {
 public:
  // Size of the option keyword buffer of the resolution.
  static constexpr DWORD KeywordBytes = 260;

  CZoruDevmode() = default;
  ~CZoruDevmode() = default;
  CZoruDevmode(const CZoruDevmode&) = delete;
  CZoruDevmode& operator=(const CZoruDevmode&) = delete;

  // OEMDM_SIZE, OEMDM_DEFAULT (with the data file's default block and public fields), OEMDM_CONVERT
  // and OEMDM_MERGE: S_OK, or E_FAIL when the request cannot be answered.
  [[nodiscard]] HRESULT DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam);
  // The data file's default public devmode (the United States' one for geo id 244) into a
  // 220-byte image; false when there is none.
  [[nodiscard]] bool retrievePublicDevmode(DEVMODEW* devmode, HANDLE printerHandle);

  // Snapshot -> block, and block -> snapshot (mode: as user selections when non-zero).
  [[nodiscard]] bool GetCurrentDevmode(_TPrivateDm* ptPrivateDm, IZoruWorkerHost* controller);
  [[nodiscard]] bool SetCurrentDevmode(DEVMODEW* ptPublicDm, _TPrivateDm* ptPrivateDm, IZoruWorkerHost* controller,
                                       DWORD mode);
  [[nodiscard]] bool ImportSettingsFromDevmode(const _TPrivateDm* ptPrivateDm, DWORD mode);
  // Fills the list with the features whose public field differs from the imported mirrors.
  bool PublicDevmodeFeaturesAltered(std::list<DWORD>* features);
  void SetPublicDevmode(DEVMODEW* ptPublicDm);

  // The printing resolution between the public devmode and the snapshot.
  static bool IsPrintPassResolution(IZoruSnapShot* snapshot, const _TPrivateDm* ptPrivateDm);
  [[nodiscard]] static DWORD updateResolutionFromSnapshotToDevmode(DEVMODEW* publicDevmode, IZoruSnapShot* snapshot,
                                                                   const _TPrivateDm* privateDevmode,
                                                                   LPSTR optionKeyword);
  [[nodiscard]] static DWORD updateResolutionToSnapshotForPreviewPass(const DEVMODEW* publicDevmode,
                                                                      IZoruSnapShot* snapshot,
                                                                      const _TPrivateDm* privateDevmode);
  static void getOptionNameforOptItem(IZoruSnapShot* snapshot, LPSTR optionKeyword);
  // Halves the resolution until a page of a 16-bit application fits 32767 pixels (not below 300).
  void VUpdateResolutionFor16BitApps(POEMDMPARAM pOemDMParam);
  // Carries a block of an older driver over to today's option ids.
  void updateUserDevMode(POEMDMPARAM pOemDMParam);
  // The option ids a block holds, of the driver version recorded as the printer's
  // "PreviousDriverVersion" (0 when none is), mapped to the printer's data file's own and written
  // back (a failed export logged under the method's name); false, the block untouched, when the
  // block cannot be read or an id cannot be mapped.
  [[nodiscard]] static bool RemapOptionIds(HANDLE hPrinter, _TPrivateDm* block, LPCWSTR method);

  // The plug-in's settings manager (not owned), set by its owner before every use.
  void SetSettingsManager(CZoruSettingsManager* settingsManager) { m_pSettingsManager = settingsManager; }
  CZoruSettingsManager* SettingsManager() const { return m_pSettingsManager; }
  // The public devmode last handed out (not owned).
  DEVMODEW* PublicDevmode() const { return m_PubDM; }
  // Forgets both pointers, as the owner does before deleting the object.
  void ClearPointers() {
    m_pSettingsManager = nullptr;
    m_PubDM = nullptr;
  }

 private:
  enum class DefaultRead { kFound, kAbsent, kFailed };
  // retrievePublicDevmode's read, which tells a data file without a default (kAbsent) from one
  // that could not be read (kFailed, logged).
  DefaultRead ReadPublicDefaults(DEVMODEW* devmode, HANDLE printerHandle);
  // The default's non-zero public fields into the devmode; false when the data file could not be read.
  [[nodiscard]] bool ReportDefaultPublicFields(HANDLE hPrinter, DEVMODEW* publicDevmode);
  // The controller's snapshot when controller, settings manager and snapshot are all there.
  IZoruSnapShot* SnapshotOf(IZoruWorkerHost* controller, LPCWSTR method);

  CZoruSettingsManager* m_pSettingsManager = nullptr;
  DEVMODEW* m_PubDM = nullptr;
};
