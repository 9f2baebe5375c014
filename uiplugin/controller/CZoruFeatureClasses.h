// The feature-class objects of a configuration controller, one per class id (made by the feature
// factory and owned here), and the map from each feature id to the object that serves it, with
// the feature state and class id of its capability row.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "uiplugin/model/FeatureBasicInfo.h"
#include "uiplugin/model/IZoruFeature.h"

class CZoruConfigWorker;
class IZoruConfigFeatureDataReader;

class CZoruFeatureClasses {
 public:
  struct FeatureEntry {
    IZoruFeature* feature;  // null when the object did not take the feature
    DWORD featureState;
    DWORD classId;
  };
  // The feature state of a row whose feature takes part in notifications.
  static constexpr DWORD ActiveFeatureState = 3;

  // The object of the class id; on first use made by the factory and initialised with the worker
  // and the data reader (a failed FeatureInit is logged and the object dropped). Null when there is
  // none: the class id stays in the map without an object and is tried again by its next row.
  IZoruFeature* ObjectFor(DWORD classId, CZoruConfigWorker* worker, IZoruConfigFeatureDataReader* reader);
  // Gives the row's feature to the object and records it; the first record of a feature id stays
  // unless another object serves it now.
  void AddFeature(IZoruFeature* object, const _FEATURE_BASIC_INFO& basic);

  // False when the feature id has no record.
  bool ClassOf(DWORD featureId, DWORD* classId) const;
  // Null when the class id has no object.
  IZoruFeature* ObjectOf(DWORD classId) const;
  // The object that took the feature when its row takes part in notifications, else null.
  IZoruFeature* ActiveObject(DWORD featureId) const;
  // The objects in class-id order (class ids without an object are skipped).
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& entry : m_classMap) {
      if (entry.second != nullptr) visit(entry.second.get());
    }
  }
  // Deletes every object (class-id order) and forgets their class ids.
  void DeleteObjects() { m_classMap.clear(); }

  const std::map<DWORD, FeatureEntry>& FeatureMap() const { return m_featureMap; }
  const std::map<DWORD, std::unique_ptr<IZoruFeature>>& ClassMap() const { return m_classMap; }

 private:
  std::map<DWORD, FeatureEntry> m_featureMap;
  std::map<DWORD, std::unique_ptr<IZoruFeature>> m_classMap;
};
