// The selections of the features kept per user and per printer rather than in the devmode (the
// capability table's uiDataStore 1 or 3): written into the current user's key of the printer when
// the device settings are applied, put back into the snapshot when the feature objects are made.
// Value "RegFeatureStore" of subkey "RegFeatureDataStore": one 16-byte record per feature (feature
// id, control state, option id, option state; little-endian 32-bit numbers), no header.
#pragma once

#include <windows.h>

#include <list>
#include <string>

class CZoruConfigWorker;
class IZoruSnapShot;

class cZoruRegFeatureDataAccess {
 public:
  static constexpr WCHAR DataStoreKey[] = u"RegFeatureDataStore";
  static constexpr WCHAR DataStoreValue[] = u"RegFeatureStore";
  static constexpr DWORD RecordBytes = 16;

  // The snapshot is not owned.
  explicit cZoruRegFeatureDataAccess(IZoruSnapShot* snapshot) : m_pSnapShot(snapshot) {}

  // "Software\Corvane\" and the printer's user GUID into path (260 characters); ZORU_FAILURE
  // without the printer's preset root or a well-formed GUID.
  [[nodiscard]] DWORD GetPresetRootPath(CZoruConfigWorker* worker, LPWSTR path);
  // 0, or ZORU_FAILURE when nothing could be stored.
  [[nodiscard]] DWORD SaveFeatureDataToReg(const std::list<DWORD>& featureIds, CZoruConfigWorker* worker);
  // Applies at most count stored records (and no more than the value holds); always 0.
  [[nodiscard]] DWORD ReadFeatureDataFromReg(DWORD count, CZoruConfigWorker* worker);

 private:
  IZoruSnapShot* m_pSnapShot;
};
