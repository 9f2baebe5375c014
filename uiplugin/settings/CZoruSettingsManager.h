// The UI plug-in's typed settings store for its printer: the shared store with the transfers
// between the store and the plug-in's two other holders of settings, the feature snapshot and the
// private devmode block.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <list>
#include <memory>

#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/featureids/FeatureIds.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/TAnyKey.h"
#include "uiplugin/importers/CZoruSnapshotSettingsImporter.h"

class IZoruSnapShot;

class CZoruSettingsManager : public CTarnuSettingsManager {
 public:
  // The features whose public devmode values Dword keys 301 to 309 mirror, in key order.
  static constexpr DWORD PublicMirrorFeatures[9] = {
      kFeatureOrientation,         kFeatureMediaType, kFeaturePaperSource,
      kFeatureResolution,          kFeaturePaperSize, kFeatureColorMatchingIntent,
      kFeatureColorMatchingMethod, kFeatureCollate,   kFeatureCopies};
  static constexpr DWORD FirstPublicMirrorKey = 301;

  CZoruSettingsManager();
  ~CZoruSettingsManager() override;

  // A fresh store for the printer (all keys inactive) with its snapshot importer and its block
  // reader and writer; false for a null or invalid handle or when the store cannot be made.
  [[nodiscard]] virtual bool Init(HANDLE hPrinter);
  // Store <- snapshot: the features' current (or default) options, the string pseudo-features,
  // the public-devmode mirrors and every key the snapshot importer computes.
  [[nodiscard]] virtual bool ImportFromSnapshot(IZoruSnapShot* pSnapshot, bool useDefaults);
  // Snapshot <- store: as user selections, or as current selections with constraints.
  [[nodiscard]] virtual bool ExportToSnapshot(IZoruSnapShot* pSnapshot, bool asUser);
  // The option the store holds for a feature, as an export would select it; false when it holds
  // none.
  [[nodiscard]] bool StoredOption(IZoruSnapShot* pSnapshot, DWORD featureId, DWORD* option);
  // Store <- block: mode 1 the public mirrors, 2 the custom paper list, 3 the paper geometry,
  // anything else every key.
  [[nodiscard]] virtual bool ImportFromDevmode(const _TPrivateDm* ptPrivateDm, DWORD mode);
  // Block <- store.
  [[nodiscard]] virtual bool ExportToDevmode(_TPrivateDm* ptPrivateDm);
  // Appends the features whose public devmode field an application changed behind the driver's
  // back; true when there is any.
  virtual bool PublicDevmodeFeaturesAltered(const DEVMODEW* ptPublicDm, std::list<DWORD>* features);
  [[nodiscard]] bool ImportDwordKeyFromDevmode(const _TPrivateDm* ptPrivateDm, DWORD key);
  // Refreshes one key of any type from the block given to the block reader last.
  [[nodiscard]] bool BRefreshKeyUsingPrivateDevmodeSettingsImporter(const TAnyKey* key);
  void Delete() override;

  // First and last feature the store carries (features 5998 and 5999 of the snapshot).
  static void FeatureRange(IZoruSnapShot* pSnapshot, DWORD* first, DWORD* last);

  HANDLE Printer() const { return m_hPrinter; }
  CZoruSnapshotSettingsImporter* SnapshotImporter() const { return m_pZoruSnapshotSettingsImporter.get(); }
  CZoruPrivateDevmodeSettingsImporter* PrivateDevmodeImporter() const { return m_pPrivateDevmodeImporter.get(); }
  CZoruPrivateDevmodeSettingsExporter* PrivateDevmodeExporter() const { return m_pPrivateDevmodeExporter.get(); }

 private:
  using CTarnuSettingsManager::Init;
  [[nodiscard]] bool ExportOptionsToSnapshot(IZoruSnapShot* pSnapshot, bool asUser);
  [[nodiscard]] bool AttachBlock(const _TPrivateDm* ptPrivateDm, LPCWSTR method);
  [[nodiscard]] bool CanReadBlock(const _TPrivateDm* ptPrivateDm, LPCWSTR method, LPCWSTR blockInvalid);

  std::unique_ptr<CZoruSnapshotSettingsImporter> m_pZoruSnapshotSettingsImporter;
  std::unique_ptr<CZoruPrivateDevmodeSettingsImporter> m_pPrivateDevmodeImporter;
  std::unique_ptr<CZoruPrivateDevmodeSettingsExporter> m_pPrivateDevmodeExporter;
  HANDLE m_hPrinter = nullptr;
};
