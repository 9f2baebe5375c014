// The worker's loaded media and alerts, against the simulated printer of the host-I/O tests: roll 1
// (input 400) holds media 6, the sheet input (258) media 1, roll 2 (401) is empty and the tray
// (259) is not available.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "HostIoTestSupport.h"
#include "uiplugin/features/CZoruFeature.h"
#include "WorkerTestSupport.h"

namespace {

// The alert triangles: the last state received per escape.
class AlertRecorder : public CZoruFeature {
 public:
  // Any escape other than the media type alert lands in sourceAlert, and in must point to an int.
  // Both fields start at 0, which no test expects, so an alert that is never sent fails the test.
  DWORD FeatureEscape(DWORD, DWORD escapeId, void* in, void*) override {
    (escapeId == escape::ESCAPE_MEDIA_TYPE_ALERT ? mediaAlert : sourceAlert) = *static_cast<int*>(in);
    return 0;
  }
  int sourceAlert = 0;
  int mediaAlert = 0;
};

class WorkerMediaTest : public hostiotest::HostIoTest {
 protected:
  // Each feature is registered as its own class, so Select can pass the feature id as the
  // requesting class and meet the owner rule.
  void SetUp() override {
    HostIoTest::SetUp();
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    for (DWORD feature : {4116u, 4117u}) {
      ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(feature, 1, 3, feature)), 0u);
      ASSERT_EQ(controller.snapshot.AddInfoToFeature(feature, snapshottest::UIRecord(feature)), 0u);
      controller.owners[feature] = feature;
    }
    for (DWORD option : {1u, 2u, 6u}) AddOption(4116, option);
    for (DWORD option : {257u, 258u, 259u, 400u, 401u}) AddOption(4117, option);
    controller.objects[CZoruConfigWorker::AlertsClass] = &alerts;
  }
  void AddOption(DWORD feature, DWORD option) {
    ASSERT_EQ(controller.snapshot.AddOption(feature, option, snapshottest::OptionRecord(feature, u"x"), 1), 0u);
  }
  void Select(DWORD feature, DWORD option) {
    ASSERT_EQ(worker->SetCurrentSelectedOption(feature, &feature, &option, 2, 0, 0, 1), 0u);
  }

  // Declared before the worker, which is built on its address, so that it is destroyed after it.
  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  AlertRecorder alerts;
};

TEST_F(WorkerMediaTest, PaperSourceAlertMatchesTheLoadedInputs) {
  struct Case {
    DWORD source;
    int alert;
  };
  // Source 257 needs just one loaded input to match, while 401 is judged by itself and gives 3.
  // The 1 expected for 258 straight after that 3 shows that the alert is also taken back.
  for (const Case& c : {Case{400, 1}, Case{401, 3}, Case{258, 1}, Case{257, 1}}) {
    Select(4117, c.source);
    EXPECT_EQ(worker->UpdatePaperSourceAlert(), 0u);
    EXPECT_EQ(alerts.sourceAlert, c.alert) << c.source;
  }
}

TEST_F(WorkerMediaTest, MediaTypeAlertMatchesTheMediaOfTheSelectedInput) {
  struct Case {
    DWORD source;
    DWORD media;
    int alert;
  };
  // Roll 1 holds media 6, so 400 with 6 gives 1 and 400 with 2 gives 3. The empty roll 401 still
  // gives 1, because an input with no media has nothing to contradict the selection. Under 257,
  // media 2 gives 3 since no loaded input holds it.
  for (const Case& c :
       {Case{400, 6, 1}, Case{400, 2, 3}, Case{258, 1, 1}, Case{401, 1, 1}, Case{257, 6, 1}, Case{257, 2, 3}}) {
    Select(4117, c.source);
    Select(4116, c.media);
    worker->UpdateMediaTypeAlert();
    EXPECT_EQ(alerts.mediaAlert, c.alert) << c.source << "/" << c.media;
  }
}

TEST_F(WorkerMediaTest, AnyLoadedRollWithNothingLoadedIsAMismatch) {
  standin::HostIoPrinter empty = hostiotest::LoadedPrinter();
  for (auto& input : empty.inputs) input.status = 0;
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", empty));
  Select(4117, 257);
  EXPECT_EQ(worker->UpdatePaperSourceAlert(), 0u);
  EXPECT_EQ(alerts.sourceAlert, 3);
}

TEST_F(WorkerMediaTest, MediaRecordsAreCopiedByIndexWithinTheList) {
  _TMediaInfo media{};
  EXPECT_EQ(worker->GetHostMediaInfo(0, &media), ZORU_FAILURE);  // the list is not built yet
  // The alert is a hint: a failure leaves it as it was.
  static_cast<void>(worker->UpdatePaperSourceAlert());
  const DWORD count = worker->HostIOWrapper().MediaCount();
  // Stops here on an empty list, where count - 1 would wrap to 4294967295 and the next call would
  // no longer test the last valid index.
  ASSERT_GT(count, 0u);
  EXPECT_EQ(worker->GetHostMediaInfo(count - 1, &media), 0u);
  // Valid indexes end at count - 1, so count itself is the first one refused.
  EXPECT_EQ(worker->GetHostMediaInfo(count, &media), ZORU_FAILURE);
  EXPECT_EQ(worker->GetHostMediaInfo(0, nullptr), ZORU_FAILURE);
}

}  // namespace
