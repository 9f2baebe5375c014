#include "uiplugin/factory/CZoruFeatureFactory.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "uiplugin/features/CCollateFeature.h"
#include "uiplugin/features/CCopiesFeature.h"
#include "uiplugin/features/CPaperSourceFeature.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/features/CZoruOrientationFeature.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"

namespace {

template <typename Feature>
IZoruFeature* Make() {
  return new (std::nothrow) Feature();
}

struct FeatureClass {
  DWORD classId;
  IZoruFeature* (*make)();
};

// The classes built so far, by class id (ascending); every other class id is served by the
// data-driven base feature.
constexpr FeatureClass kFeatureClasses[] = {
    {4114, &Make<CZoruPaperSizeFeature>},  // paper size
    {4117, &Make<CPaperSourceFeature>},    // paper source
    {4118, &Make<CZoruOrientationFeature>},
    // The paper size with custom forms serves its standard papers as the paper size does; its
    // own custom forms are not built yet.
    {4233, &Make<CPaperSizeWithCustomFeature>},
    {4235, &Make<CCopiesFeature>},
    {4236, &Make<CCollateFeature>},
};

static_assert(std::is_sorted(std::begin(kFeatureClasses), std::end(kFeatureClasses),
                             [](const FeatureClass& a, const FeatureClass& b) { return a.classId < b.classId; }));

}  // namespace

IZoruFeature* CZoruFeatureFactory::CreateFeature(DWORD classId, int* generic) {
  if (generic != nullptr) *generic = 0;
  const auto* row = std::lower_bound(std::begin(kFeatureClasses), std::end(kFeatureClasses), classId,
                                     [](const FeatureClass& entry, DWORD id) { return entry.classId < id; });
  if (row != std::end(kFeatureClasses) && row->classId == classId) return row->make();
  IZoruFeature* feature = new (std::nothrow) CZoruFeature();
  if (feature != nullptr && generic != nullptr) *generic = 1;
  return feature;
}
