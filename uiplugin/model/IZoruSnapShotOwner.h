// The configuration controller as its feature snapshot sees it: the snapshot reports selections
// and changes to its owner, asks it to run the constraints, and forwards the per-option
// conversions that only the feature objects can answer.
#pragma once

#include <windows.h>

class IZoruSnapShotOwner {
 public:
  virtual ~IZoruSnapShotOwner() = default;

  // The feature whose notification is running (0 when none).
  virtual DWORD NotifyingFeature() const = 0;
  // True while the document property sheets are being built.
  virtual bool IsBuildingDocumentSheets() const = 0;
  [[nodiscard]] virtual DWORD ExecuteConstraints(DWORD featureId, DWORD flag) = 0;
  [[nodiscard]] virtual DWORD UpdateChangedFIDListForApply(DWORD featureId, DWORD optionId) = 0;
  [[nodiscard]] virtual DWORD OnFeatureChanged(DWORD featureId, DWORD changeMode) = 0;
  [[nodiscard]] virtual DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) = 0;
  [[nodiscard]] virtual DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) = 0;
  [[nodiscard]] virtual DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) = 0;
  [[nodiscard]] virtual DWORD FreeData(DWORD featureId, void** data) = 0;
  [[nodiscard]] virtual DWORD getFeatureCustomData(DWORD featureId, void* buffer) = 0;
  // The application flags (settings Dword key 0) of the devmode the controller holds for its
  // printer; false when it holds none or the key cannot be read.
  virtual bool DevmodeApplicationFlags(DWORD* flags) {
    if (flags != nullptr) *flags = 0;
    return false;
  }
};
