#include "uiplugin/factory/CZoruFeatureFactory.h"

#include <new>

#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

IZoruFeature* CZoruFeatureFactory::CreateFeature(DWORD classId, int* generic) {
  if (generic != nullptr) *generic = 0;
  // The paper size with custom forms serves its standard papers as the paper size does; its own
  // custom forms are not built yet.
  if (classId == TARNU_FEATURE_PAPERSIZE || classId == CZoruConfigWorker::CustomPaperSizeClass) {
    return new (std::nothrow) CZoruPaperSizeFeature();
  }
  IZoruFeature* feature = new (std::nothrow) CZoruFeature();
  if (feature != nullptr && generic != nullptr) *generic = 1;
  return feature;
}
