// The plug-in's side of the core driver's DevMode protocol for the private devmode block, and the
// bridge between the block, the settings manager and the snapshot.
#pragma once

#include <windows.h>
#include <printoem.h>

class CZoruSettingsManager;

class CZoruDevmode {
 public:
  CZoruDevmode() = default;
  ~CZoruDevmode() = default;
  CZoruDevmode(const CZoruDevmode&) = delete;
  CZoruDevmode& operator=(const CZoruDevmode&) = delete;

  // OEMDM_SIZE, OEMDM_DEFAULT (with the data file's default block), OEMDM_CONVERT and
  // OEMDM_MERGE: S_OK, or E_FAIL when the request cannot be answered.
  HRESULT DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam);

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
  CZoruSettingsManager* m_pSettingsManager = nullptr;
  DEVMODEW* m_PubDM = nullptr;
};
