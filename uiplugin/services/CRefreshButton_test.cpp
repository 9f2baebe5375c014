#include "uiplugin/services/CRefreshButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "uiplugin/pagelayout/CZoruCurrLoadedRollInfo.h"
#include "uiplugin/services/CAlertsTriangles.h"

namespace {

// A feature object that records the escapes it receives, with its class.
class EscapeRecorder : public CZoruFeature {
 public:
  EscapeRecorder(DWORD classId, std::vector<std::pair<DWORD, DWORD>>& log) : classId_(classId), log_(log) {}
  DWORD FeatureEscape(DWORD, DWORD escapeId, void*, void*) override {
    log_.emplace_back(classId_, escapeId);
    return 0;
  }

 private:
  DWORD classId_;
  std::vector<std::pair<DWORD, DWORD>>& log_;
};

// P1's simulated printer with roll 2 (input 401) empty, selected as the paper source.
class RefreshButtonTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    Add(4117, 4117, {257, 258, 401});
    Add(4116, 4116, {1, 6});
    Add(6433, 4281, {1});
    Add(6434, 4281, {1});
    Add(6436, 4282, {1});
    controller.objects[4281] = &alerts;
    ASSERT_EQ(alerts.FeatureInit(worker.get(), 4281, nullptr), 0u);
    ASSERT_EQ(refresh.FeatureInit(worker.get(), 4282, nullptr), 0u);
    const DWORD source = 4117;
    const DWORD roll2 = 401;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4117, &source, &roll2), 0u);
  }
  void TearDown() override {
    worker.reset();
    HostIoTest::TearDown();
  }
  void Add(DWORD feature, DWORD classId, const std::vector<DWORD>& options) {
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(feature, options.front(), 3, classId)), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(feature, snapshottest::UIRecord(feature)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller.snapshot.AddOption(feature, option, snapshottest::OptionRecord(feature, u"x"), 1), 0u);
    }
    controller.owners[feature] = classId;
  }
  static void LoadRollTwo() {
    standin::HostIoPrinter loaded = hostiotest::LoadedPrinter();
    loaded.inputs[2] = {3, 2, 0x02, u"6", u"Gloss from the printer", 914400, 0, 0};
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", loaded));
  }

  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  CAlertsTriangles alerts;
  CRefreshButton refresh;
};

TEST_F(RefreshButtonTest, ARefreshAsksThePrinterAgainAndUpdatesTheTriangles) {
  // The alert is a hint: a failure leaves it as it was.
  static_cast<void>(worker->UpdatePaperSourceAlert());
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(6433), 3u);
  // A roll loaded since: the list learnt before still says empty.
  LoadRollTwo();
  // The alert is a hint: a failure leaves it as it was.
  static_cast<void>(worker->UpdatePaperSourceAlert());
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(6433), 3u);
  std::vector<std::pair<DWORD, DWORD>> escapes;
  EscapeRecorder rolls(4269, escapes);
  EscapeRecorder rotation(4277, escapes);
  controller.objects[4269] = &rolls;
  controller.objects[4277] = &rotation;
  EXPECT_EQ(refresh.OnNotify(6436), 0u);
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(6433), 1u);
  EXPECT_EQ(escapes, (std::vector<std::pair<DWORD, DWORD>>{{4269, 36}, {4277, 55}, {4277, 50}}));
}

TEST_F(RefreshButtonTest, WithoutTheRollObjectsOnlyTheMediaIsRefreshed) {
  // The alert is a hint: a failure leaves it as it was.
  static_cast<void>(worker->UpdatePaperSourceAlert());
  LoadRollTwo();
  EXPECT_EQ(refresh.OnNotify(6436), 0u);
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(6433), 1u);
  CRefreshButton lone;
  EXPECT_EQ(lone.OnNotify(6436), 0u);
}

// 36, the refresh reaching the real loaded-roll list: roll 2's line says what the printer has now.
TEST_F(RefreshButtonTest, ARefreshListsTheRollsLoadedNow) {
  Add(CZoruCurrLoadedRollInfo::ListFeature, CRefreshButton::LoadedRollClass, {1});
  Add(CZoruCurrLoadedRollInfo::LabelControl, CRefreshButton::LoadedRollClass, {1});
  CZoruCurrLoadedRollInfo rolls;
  ASSERT_EQ(rolls.FeatureInit(worker.get(), CRefreshButton::LoadedRollClass, nullptr), 0u);
  controller.objects[CRefreshButton::LoadedRollClass] = &rolls;
  const DWORD rollTwoLine = 3;  // after the sheet and roll 1
  for (const std::u16string expected : {u"Roll 2: Not loaded", u"Roll 2: Photo Gloss, 36.00 in"}) {
    EXPECT_EQ(refresh.OnNotify(6436), 0u);
    _ZORU_OPTION line{};
    ASSERT_EQ(worker->GetOptionInfo(CZoruCurrLoadedRollInfo::ListFeature, rollTwoLine, &line), 0u);
    EXPECT_EQ(std::u16string(line.wchDisplayName), expected);
    LoadRollTwo();
  }
}

}  // namespace
