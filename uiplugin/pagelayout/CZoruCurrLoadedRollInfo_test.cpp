#include "uiplugin/pagelayout/CZoruCurrLoadedRollInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

// The loaded media of the simulated printer of the host-I/O tests, listed for the user.
class LoadedRollsTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    Add(4211, 4261, {1, 2});
    Add(4311, 4284, {1, 2});
    Add(4314, 4314, {1, 8});
    Add(6380, 4269, {1});
    Add(6381, 4269, {});
    EXPECT_EQ(rolls.FeatureInit(worker.get(), 4269, nullptr), 0u);
    controller.objects[4269] = &rolls;
  }
  void Add(DWORD featureId, DWORD classId, std::initializer_list<DWORD> options) {
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(featureId, 1, 3, classId)), 0u);
    auto* ui = snapshottest::UIRecord(featureId);
    ui->dwStringID = featureId == 6381 ? 9738 : 0;
    ui->dwIconID = featureId == 6381 ? 135 : 0;
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(featureId, ui), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller.snapshot.AddOption(featureId, option, snapshottest::OptionRecord(featureId, u"x"), 1), 0u);
    }
    controller.owners[featureId] = classId;
  }

  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  CZoruCurrLoadedRollInfo rolls;
};

TEST_F(LoadedRollsTest, TheLoadedMediaOfThePrinterAreListed) {
  EXPECT_EQ(rolls.OnUserOpen(nullptr), 0u);
  CHstIOWrapper& hostIO = worker->HostIOWrapper();
  ASSERT_TRUE(hostIO.IsUpdated());
  // One line per medium the wrapper can describe, in its order, the protected one with the icon.
  std::vector<std::pair<std::u16string, DWORD>> expected;
  DWORD lastRead = 0;
  for (DWORD index = 0; index < hostIO.MediaCount(); ++index) {
    std::u16string text;
    DWORD isProtected = 0;
    lastRead = hostIO.DWGetMedia(index, CHstIOWrapper::UnitInches, text, &isProtected);
    if (lastRead == 0) expected.emplace_back(text, isProtected != 0 ? 135u : 0u);
  }
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(worker->GetOptionCount(6381), expected.size());
  for (size_t line = 0; line < expected.size(); ++line) {
    _ZORU_OPTION record{};
    ASSERT_EQ(worker->GetOptionInfo(6381, static_cast<DWORD>(line + 1), &record), 0u);
    EXPECT_EQ(std::u16string(record.wchDisplayName), expected[line].first);
    EXPECT_EQ(record.dwIconID, expected[line].second);
    EXPECT_EQ(record.dwStringID, 9738u);
  }
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(6380), 3u);
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(6381), 3u);
  // The list is read from the printer: the roll width of auto-rotate is not chosen by hand.
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(4314), 2u);
  // A change of the unit lists them again, without duplicates; the answer is the last read's.
  EXPECT_EQ(rolls.FeatureEscape(4211, 36, nullptr, nullptr), lastRead);
  EXPECT_EQ(worker->GetOptionCount(6381), expected.size());
  EXPECT_EQ(rolls.FeatureEscape(4211, 77, nullptr, nullptr), ZORU_FAILURE);
}

}  // namespace
