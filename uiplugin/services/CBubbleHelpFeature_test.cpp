#include "uiplugin/services/CBubbleHelpFeature.h"

#include <gtest/gtest.h>

#include <memory>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"

namespace {

class BubbleHelpTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    standin::ClearScreen();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    ASSERT_EQ(help.FeatureInit(worker.get(), 4272, nullptr), 0u);
  }
  void TearDown() override {
    worker.reset();
    HostIoTest::TearDown();
  }

  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  CBubbleHelpFeature help;
};

TEST_F(BubbleHelpTest, EveryIdIsALineUnderTheHeading) {
  EXPECT_EQ(help.OnNotify(6588), 0u);  // no list yet: nothing shown
  EXPECT_EQ(help.ConstraintCallBack(6588, "3023;3154;", nullptr, nullptr), 0u);
  // OnNotify shows the box before it returns, so the answer is set up first.
  standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(help.OnNotify(6588), 0u);
  const auto boxes = standin::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Printing preferences");
  // String 5452 gives the heading, 3023 and 3154 the two lines.
  EXPECT_EQ(boxes[0].text, u"Information\n\nPaper source\n\rMedia type\n\r");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION));
}

}  // namespace
