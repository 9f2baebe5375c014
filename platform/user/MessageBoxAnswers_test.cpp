/*
 * Checks that scripts answer MessageBoxW in the order they were queued, that a box beyond them
 * gets the default answer and is recorded, and that clearing drops both scripts and default.
 */
#include <gtest/gtest.h>
#include <winuser.h>

#include "standin/MessageBoxes.h"
#include "standin/Screen.h"

namespace {

class MessageBoxScriptTest : public ::testing::Test {
 protected:
  // Scripts live in one process-wide store, so any left by an earlier test would answer this
  // test's boxes.
  void SetUp() override {
    standin::ClearScreen();
    standin::ClearMessageBoxScripts();
  }
  void TearDown() override { standin::ClearMessageBoxScripts(); }
};

TEST_F(MessageBoxScriptTest, ScriptsAnswerInOrderThenTheDefaultAnswersAndIsRecordedAsUnexpected) {
  standin::ScriptMessageBoxAnswer(IDCANCEL);
  // The handler looks at the box, so meeting any text but "Replace?" would give IDNO and fail the
  // second row.
  standin::ScriptMessageBoxHandler(
      [](const standin::ShownMessageBox& box) { return box.text == u"Replace?" ? IDYES : IDNO; });
  EXPECT_EQ(standin::PendingMessageBoxScripts(), 2u);
  standin::SetUnexpectedMessageBoxAnswer(IDABORT);

  struct Row {
    const char16_t* text;
    int answer;
    bool scripted;
  };
  // Two scripts for three boxes: the third falls through to the default, IDABORT.
  const Row rows[] = {{u"First", IDCANCEL, true}, {u"Replace?", IDYES, true}, {u"Third", IDABORT, false}};
  for (const Row& row : rows) EXPECT_EQ(MessageBoxW(nullptr, row.text, u"Caption", MB_YESNO), row.answer);

  const auto shown = standin::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  for (size_t index = 0; index < shown.size(); ++index) {
    EXPECT_EQ(shown[index].text, rows[index].text);
    EXPECT_EQ(shown[index].answer, rows[index].answer);
    EXPECT_EQ(shown[index].scripted, rows[index].scripted);
  }
  const auto unexpected = standin::UnexpectedMessageBoxes();
  ASSERT_EQ(unexpected.size(), 1u);
  EXPECT_EQ(unexpected[0].text, u"Third");
  EXPECT_EQ(standin::PendingMessageBoxScripts(), 0u);
}

TEST_F(MessageBoxScriptTest, ClearingForgetsScriptsAndTheDefaultAnswer) {
  standin::ScriptMessageBoxAnswer(IDNO);
  standin::SetUnexpectedMessageBoxAnswer(IDCANCEL);
  standin::ClearMessageBoxScripts();
  // IDOK shows that both earlier settings are gone: the script would give IDNO, the default
  // IDCANCEL.
  EXPECT_EQ(MessageBoxW(nullptr, u"Text", nullptr, MB_OK), IDOK);
  EXPECT_EQ(standin::UnexpectedMessageBoxes().size(), 1u);
  // A null caption is expected to be shown as "Error".
  EXPECT_EQ(standin::ShownMessageBoxes().front().caption, u"Error");
}

}  // namespace
