#include "uiplugin/factory/CZoruFeatureFactory.h"

#include <new>

#include "uiplugin/features/CZoruFeature.h"

IZoruFeature* CZoruFeatureFactory::CreateFeature(DWORD, int* generic) {
  if (generic != nullptr) *generic = 0;
  IZoruFeature* feature = new (std::nothrow) CZoruFeature();
  if (feature != nullptr && generic != nullptr) *generic = 1;
  return feature;
}
