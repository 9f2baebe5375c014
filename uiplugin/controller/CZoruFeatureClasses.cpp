/*
 * Makes and keeps one feature object per class id, and records for each feature id which object
 * serves it. For a capability row, ObjectFor supplies the object of the class and AddFeature then
 * offers it the feature; the remaining methods only look up what these two stored. The class map
 * owns the objects, while the feature map holds plain pointers to them.
 */
#include "uiplugin/controller/CZoruFeatureClasses.h"

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/factory/CZoruFeatureFactory.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

IZoruFeature* CZoruFeatureClasses::ObjectFor(DWORD classId, CZoruConfigWorker* worker,
                                             IZoruConfigFeatureDataReader* reader) {
  // Indexing creates an empty entry for a new class id, and the reference lets the resets below
  // fill or empty that entry in place.
  std::unique_ptr<IZoruFeature>& object = m_classMap[classId];
  if (object != nullptr) return object.get();
  CZoruFeatureFactory factory;
  int generic = 0;
  object.reset(factory.CreateFeature(classId, &generic));
  if (object == nullptr) return nullptr;
  if (object->FeatureInit(worker, static_cast<int>(classId), reader) != 0) {
    ZLogMessage(LogLevel::General, u"CZoruConfigController::featureBasicDetails", __LINE__,
                u"FeatureInit Failure for classid-%d", classId);
    object.reset();
    return nullptr;
  }
  // The object logs its own failure and still serves its features.
  static_cast<void>(object->FeatureInitPost());
  return object.get();
}

void CZoruFeatureClasses::AddFeature(IZoruFeature* object, const _FEATURE_BASIC_INFO& basic) {
  const DWORD featureId = basic.dwFeatureID;
  auto mapped = m_featureMap.find(featureId);
  // A feature the object already serves (the rows are read again for every model) is not added twice.
  if (mapped != m_featureMap.end() && mapped->second.feature == object) return;
  const bool taken = object->AddFeatureID(featureId) != ZORU_FAILURE;
  // A feature the object declines is still recorded, with a null object and state 0. ClassOf can
  // then name its class, while ActiveObject, which asks for state 3, answers null.
  const FeatureEntry entry =
      taken ? FeatureEntry{object, basic.dwFeatureState, basic.dwClassID} : FeatureEntry{nullptr, 0, basic.dwClassID};
  m_featureMap.emplace(featureId, entry);
}

bool CZoruFeatureClasses::ClassOf(DWORD featureId, DWORD* classId) const {
  auto entry = m_featureMap.find(featureId);
  // A null classId is answered like an unknown feature, which keeps the write below from going
  // through a null pointer.
  if (entry == m_featureMap.end() || classId == nullptr) return false;
  *classId = entry->second.classId;
  return true;
}

IZoruFeature* CZoruFeatureClasses::ObjectOf(DWORD classId) const {
  auto entry = m_classMap.find(classId);
  return entry != m_classMap.end() ? entry->second.get() : nullptr;
}

IZoruFeature* CZoruFeatureClasses::ActiveObject(DWORD featureId) const {
  auto entry = m_featureMap.find(featureId);
  if (entry == m_featureMap.end() || entry->second.featureState != ActiveFeatureState) return nullptr;
  return entry->second.feature;
}
