#include "uiplugin/factory/CZoruFeatureFactory.h"

#include <gtest/gtest.h>

#include <memory>

#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"

namespace {

TEST(FeatureFactoryTest, BothPaperSizeClassesHaveThePaperClassEveryOtherClassIdTheDataDrivenFeature) {
  CZoruFeatureFactory factory;
  for (DWORD classId : {4114u, 4121u, 4233u, 4273u, 4276u, 9999u}) {
    const bool paper = classId == 4114 || classId == 4233;
    int generic = 7;
    std::unique_ptr<IZoruFeature> feature(factory.CreateFeature(classId, &generic));
    ASSERT_NE(feature, nullptr);
    EXPECT_NE(dynamic_cast<CZoruFeature*>(feature.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CZoruPaperSizeFeature*>(feature.get()) != nullptr, paper) << classId;
    EXPECT_EQ(generic, paper ? 0 : 1) << classId;
    EXPECT_EQ(static_cast<CZoruFeature*>(feature.get())->ClassID(), 0);  // until FeatureInit
  }
}

}  // namespace
