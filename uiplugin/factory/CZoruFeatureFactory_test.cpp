#include "uiplugin/factory/CZoruFeatureFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "uiplugin/features/CZoruFeature.h"

namespace {

TEST(FeatureFactoryTest, EveryClassIdGetsTheDataDrivenFeatureForNow) {
  CZoruFeatureFactory factory;
  for (DWORD classId : {4114u, 4121u, 4273u, 4276u, 9999u}) {
    int generic = 7;
    std::unique_ptr<IZoruFeature> feature(factory.CreateFeature(classId, &generic));
    ASSERT_NE(feature, nullptr);
    EXPECT_NE(dynamic_cast<CZoruFeature*>(feature.get()), nullptr);
    EXPECT_EQ(generic, 1) << classId;
    EXPECT_EQ(static_cast<CZoruFeature*>(feature.get())->ClassID(), 0);  // until FeatureInit
  }
}

}  // namespace
