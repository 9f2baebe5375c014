#include "uiplugin/services/CGenericBubbleMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HostIoTestSupport.h"
#include "WorkerTestSupport.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"

namespace {

TEST(BubbleMessageListTest, IdsArePiecesBeforeEachDelimiter) {
  struct Row {
    const char* text;
    std::vector<DWORD> ids;
  };
  // In "3023;5926" the tail has no ";" after it and is dropped. " 12x;" gives 12 because atoi
  // skips the leading space and stops at the x.
  const Row rows[] = {
      {"3023;5926;", {3023, 5926}},
      {"3023;5926", {3023}},
      {"3023", {3023}},
      {";", {0}},
      {"a;b;", {0, 0}},
      {" 12x;-0;", {12, 0}},
      {"", {0}},
  };
  for (const Row& row : rows) EXPECT_EQ(CGenericBubbleMessage::ParseMessageIdList(row.text), row.ids) << row.text;
  EXPECT_TRUE(CGenericBubbleMessage::ParseMessageIdList(nullptr).empty());
}

// A bubble over the tests' strings library.
class BubbleMessageTest : public hostiotest::HostIoTest {
 protected:
  void SetUp() override {
    HostIoTest::SetUp();
    standin::ClearScreen();
    worker = std::make_unique<CZoruConfigWorker>(&controller);
    ASSERT_EQ(bubble.FeatureInit(worker.get(), 4129, nullptr), 0u);
  }
  void TearDown() override {
    worker.reset();
    HostIoTest::TearDown();
  }

  workertest::FakeController controller;
  std::unique_ptr<CZoruConfigWorker> worker;
  CGenericBubbleMessage bubble;
};

TEST_F(BubbleMessageTest, TheConstraintsListIsShownTitleFirstAndCanBeRemoved) {
  // One answer for the click on 6601 and one for the first click on 6602; the later clicks open no
  // box.
  for (int box = 0; box < 2; ++box) standin::ExpectMessageBox(IDOK);
  EXPECT_EQ(bubble.ConstraintCallBack(6601, "3023;5926;8348;", nullptr, nullptr), 0u);
  EXPECT_EQ(bubble.OnNotify(6601), 0u);
  // A single id: a title and an empty text.
  EXPECT_EQ(bubble.ConstraintCallBack(6602, "3154", nullptr, nullptr), 0u);
  EXPECT_EQ(bubble.OnNotify(6602), 0u);
  const auto boxes = standin::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, u"Paper source");
  EXPECT_EQ(boxes[0].text,
            u"The selected paper source is not loaded in the printer.\n\r"
            u"The selected media type is not loaded in the printer.\n\r");
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(boxes[1].caption, u"Media type");
  EXPECT_EQ(boxes[1].text, u"");
  // "1" removes the list; a null text changes nothing.
  EXPECT_EQ(bubble.ConstraintCallBack(6602, nullptr, nullptr, nullptr), 0u);
  ASSERT_NE(bubble.Messages(6602), nullptr);
  EXPECT_EQ(bubble.ConstraintCallBack(6602, "1", nullptr, nullptr), 0u);
  EXPECT_EQ(bubble.Messages(6602), nullptr);
  EXPECT_EQ(bubble.OnNotify(6602), 0u);
  EXPECT_EQ(bubble.OnNotify(6999), 0u);
  // Still two: neither 6602, whose list was removed, nor 6999, which never had one, added a box.
  EXPECT_EQ(standin::ShownMessageBoxes().size(), 2u);
}

}  // namespace
