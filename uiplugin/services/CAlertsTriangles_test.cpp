/*
 * Runs the alert triangles against a real configuration worker with a fake controller and a
 * simulated printer. SetUp registers the paper source, the media type and both triangles, then
 * ties the alerts object to class 4281. The tests change the selection and read the triangles'
 * control states, or call the object directly and look at the message boxes and the log.
 */
#include "uiplugin/services/CAlertsTriangles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"

namespace {

// The triangles beside the paper source (4117) and media type (4116) of printer P1, whose
// simulated printer has media 6 in roll 1 (input 400) and media 1 in the sheet input (258); roll 2
// (401) is empty.
class AlertsTrianglesTest : public hostiotest::HostIoTest {
 protected:
  // The order matters: the controller gets its printer service before the worker is built on it,
  // and the features are in the snapshot before FeatureInit runs.
  void SetUp() override {
    HostIoTest::SetUp();
    standin::ClearScreen();
    controller.printerService = service.get();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    Add(4116, 4116, {1, 2, 6});
    Add(4117, 4117, {257, 258, 259, 400, 401});
    Add(6433, 4281, {1});
    Add(6434, 4281, {1});
    controller.objects[4281] = &alerts;
    ASSERT_EQ(alerts.FeatureInit(worker.get(), 4281, nullptr), 0u);
  }
  // The worker goes before the base fixture takes down what it set up.
  void TearDown() override {
    worker.reset();
    HostIoTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void Add(DWORD feature, DWORD classId, const std::vector<DWORD>& options) {
    ASSERT_EQ(controller.snapshot.AddFeature(snapshottest::BasicRecord(feature, options.front(), 3, classId)), 0u);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(feature, snapshottest::UIRecord(feature)), 0u);
    for (DWORD option : options) {
      ASSERT_EQ(controller.snapshot.AddOption(feature, option, snapshottest::OptionRecord(feature, u"x"), 1), 0u);
    }
    controller.owners[feature] = classId;
  }
  void Select(DWORD feature, DWORD option) {
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(feature, &feature, &option), 0u);
  }

  // Declared before the worker, which holds its address, so it is destroyed after it.
  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  CAlertsTriangles alerts;
};

TEST_F(AlertsTrianglesTest, EachTriangleShowsWhileTheSelectionMissesTheLoadedMedia) {
  struct Row {
    DWORD source;
    DWORD media;
    DWORD sourceTriangle;
    DWORD mediaTriangle;
  };
  // State 1 is hidden and 3 is shown. The rows share one worker, so a triangle shown by one row
  // must be hidden again by a later one. In the last row media 6 is loaded, but in roll 1 and not
  // in the selected sheet input, so the media triangle shows.
  const Row rows[] = {
      {400, 6, 1, 1},  // roll 1 with its media: both hidden
      {400, 2, 1, 3},  // another media type: the media triangle
      {401, 1, 3, 1},  // the empty roll: the source triangle
      {258, 1, 1, 1}, {258, 6, 1, 3},
  };
  for (const Row& row : rows) {
    Select(4117, row.source);
    Select(4116, row.media);
    // The alert is a hint: a failure leaves it as it was.
    static_cast<void>(worker->UpdatePaperSourceAlert());
    worker->UpdateMediaTypeAlert();
    EXPECT_EQ(worker->GetAssociatedCurrentControlState(6433), row.sourceTriangle) << row.source << "/" << row.media;
    EXPECT_EQ(worker->GetAssociatedCurrentControlState(6434), row.mediaTriangle) << row.source << "/" << row.media;
  }
}

TEST_F(AlertsTrianglesTest, AClickExplainsTheMismatch) {
  // One answer is queued for each valid click; the call with 4116 must fail without opening a
  // third box.
  for (int box = 0; box < 2; ++box) standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(alerts.OnNotify(6433), 0u);
  EXPECT_EQ(alerts.OnNotify(6434), 0u);
  EXPECT_EQ(alerts.OnNotify(4116), ZORU_FAILURE);
  const auto boxes = standin::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, u"Paper source");
  EXPECT_EQ(boxes[0].text, u"The selected paper source is not loaded in the printer.");
  EXPECT_EQ(boxes[1].caption, u"Media type");
  EXPECT_EQ(boxes[1].text, u"The selected media type is not loaded in the printer.");
  for (const auto& box : boxes) EXPECT_EQ(box.style, static_cast<UINT>(MB_ICONWARNING));
}

TEST_F(AlertsTrianglesTest, AnUnknownEscapeIsLoggedAndRefused) {
  // Drops what was logged during SetUp, so the count below covers this call alone.
  zlogtest::TakeProcessLog();
  int state = 3;
  // The worker is set and the payload is not null, so the failure can only come from the escape
  // id.
  EXPECT_EQ(alerts.FeatureEscape(0, 58, &state, nullptr), ZORU_FAILURE);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, u"FeatureEscape called with unknown Escape mode: 58");
  EXPECT_EQ(worker->GetAssociatedCurrentControlState(6433), 3u);
}

}  // namespace
