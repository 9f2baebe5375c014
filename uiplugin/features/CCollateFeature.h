// Collation (class 4236, feature 4236) and the picture of the page stack (feature 4238). An
// application that makes its own copies or collates (the first collate list, or the copies
// feature's word) hides the collate controls and shows the information control 6393; one in
// neither collate list shows the warning control 6394. The collate control is enabled only for
// more than one copy, and the picture follows copies, page order and collation.
#pragma once

#include <windows.h>

#include <string>

#include "uiplugin/features/ApplicationLists.h"
#include "uiplugin/features/CZoruFeature.h"

class CCollateFeature : public CZoruFeature {
 public:
  // From the copies feature: the copies changed, the application makes its own copies, and a
  // request that is only acknowledged.
  // The texts of the information and warning boxes.
  static constexpr DWORD CaptionInfo = 6005;
  static constexpr DWORD FormatCopiesByDriver = 8450;
  static constexpr DWORD FormatCopiesByApplication = 8451;
  static constexpr DWORD FormatMayPrintCopies = 8452;
  static constexpr DWORD CaptionWarning = 8453;
  static constexpr DWORD TextSetCopiesInApplication = 8640;

  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  // DC_COLLATE: the printer collates.
  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnSnapshotUpdateFromDevmode(DWORD* featureId) override;

  // The bitmap of the page stack, 0 for no copies.
  static DWORD CollatePicture(DWORD copies, DWORD pageOrder, DWORD collate);
  bool IsAppInCollateList(const ApplicationRule* list, size_t count) const;
  [[nodiscard]] DWORD UpdateCollatePicture();
  [[nodiscard]] DWORD UpdateCollateControlState();
  void ShowCollateInfo(DWORD featureId);
  void ShowCollateWarning(DWORD featureId);
  bool AppHandlesCopies() const { return m_bAppHandlesCopies; }

 private:
  // The string, empty when the strings library lacks it.
  std::u16string Text(DWORD stringId);
  // The format with its "%s" replaced by the application's name, version and name.
  std::u16string AboutApplication(DWORD formatId);
  // The option of a feature, or the read's failure.
  DWORD Current(DWORD featureId, DWORD* optionId);

  bool m_bAppHandlesCopies = false;
  std::string m_strAppName;
  std::string m_strAppVersion;
  DWORD m_uiAppMajorVersion = 0;
};
