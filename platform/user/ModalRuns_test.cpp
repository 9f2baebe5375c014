// Modal dialogs and message boxes answered by test handlers: the run, its owner, nesting, the
// boxes' answers in order, and what goes against the script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include <iterator>

#include "DialogTemplateBuilder.h"
#include "ModalScriptCheck.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/Faults.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"

namespace {

using ::testing::ElementsAre;
using usertest::DialogTemplateBuilder;
using usertest::WindowRobot;

// Opens a small question dialog from a template in memory and lets scripted handlers press its
// buttons. Question builds the template, QuestionProcedure turns each button into a message box,
// an inner dialog or an end result, and the fixture's Run starts it all. Because such templates
// carry no id, the dialogs here are expected by title. The tests then compare the returned result
// with the recorded runs, boxes and faults, and those that cause faults on purpose clear the
// script before they finish.
constexpr int kAsk = 50;
constexpr int kNested = 51;

// The caller has to keep the returned bytes alive while the dialog is created from them.
std::vector<BYTE> Question(const std::u16string& title) {
  DialogTemplateBuilder builder(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 120, 60, title);
  builder.Control(kAsk, usertest::kButtonOrdinal, u"Ask", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14)
      .Control(kNested, usertest::kButtonOrdinal, u"More", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 5, 25, 40, 14)
      .Control(IDOK, usertest::kButtonOrdinal, u"OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 60, 40, 40, 14)
      .Control(IDCANCEL, usertest::kButtonOrdinal, u"Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 60, 5, 40, 14);
  return builder.Extended();
}

// The init parameter 1 makes the dialog end with 7 while it is still starting; with another value
// it waits for a command.
INT_PTR WINAPI QuestionProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return lParam == 1 ? (EndDialog(dialog, 7), TRUE) : TRUE;
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case kAsk:
      // The answer is ignored: the button only serves to show a box from inside a running dialog.
      MessageBoxW(dialog, u"Sure?", u"Question", MB_OKCANCEL);
      return TRUE;
    case kNested: {
      const auto inner = Question(u"Inner");
      // The inner run finishes before EndDialog is called for the outer one. Adding 100 keeps the
      // two results apart: an inner IDCANCEL, 2, makes the outer result 102.
      EndDialog(dialog,
                100 + DialogBoxIndirectParamW(nullptr, usertest::AsTemplate(inner), dialog, &QuestionProcedure, 0));
      return TRUE;
    }
    case IDOK:
    case IDCANCEL:
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

class ModalRuns : public usertest::WindowSystemTest {
 protected:
  INT_PTR Run(const std::u16string& title, HWND owner = nullptr, LPARAM init = 0) {
    const auto bytes = Question(title);
    return DialogBoxIndirectParamW(nullptr, usertest::AsTemplate(bytes), owner, &QuestionProcedure, init);
  }
};

TEST_F(ModalRuns, TheExpectedHandlerDrivesTheDialogWhileItsOwnerIsDisabled) {
  HWND owner = Desktop();
  bool ownerWasDisabled = false;
  standin::ExpectDialog(u"Confirm", [&](const standin::ModalDialog& dialog) {
    // The owner is enabled again once Run returns, so its state has to be caught while the handler
    // runs.
    ownerWasDisabled = !IsWindowEnabled(owner);
    EXPECT_TRUE(IsWindowVisible(dialog.window));
    EXPECT_EQ(GetActiveWindow(), dialog.window);
    EXPECT_EQ(GetWindow(dialog.window, GW_OWNER), owner);
    // The click sends the IDOK command to QuestionProcedure, whose EndDialog supplies the result
    // that Run returns.
    WindowRobot::Click(dialog.window, IDOK);
  });
  EXPECT_EQ(Run(u"Confirm", owner), IDOK);
  EXPECT_TRUE(ownerWasDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  ASSERT_EQ(standin::ModalRuns().size(), 1u);
  EXPECT_TRUE(standin::ModalRuns()[0].expected);
  EXPECT_TRUE(standin::ModalRuns()[0].ended);
  usertest::ExpectModalScriptKept();
}

TEST_F(ModalRuns, HandlersNestWithMessageBoxesAndInnerDialogs) {
  // Needed for the kAsk click below; without it the box would be recorded as a fault.
  standin::ExpectMessageBox(IDOK);
  standin::ExpectDialog(u"Outer", [](const standin::ModalDialog& dialog) {
    WindowRobot::Click(dialog.window, kAsk);
    // This click returns only after the whole inner dialog has run, with its own handler nested in
    // this one.
    WindowRobot::Click(dialog.window, kNested);
  });
  standin::ExpectDialog(u"Inner", [](const standin::ModalDialog& dialog) {
    // The inner dialog's owner is the outer dialog, which is disabled in its turn.
    EXPECT_FALSE(IsWindowEnabled(GetWindow(dialog.window, GW_OWNER)));
    // Escape arrives as the IDCANCEL command, so the inner dialog ends with 2.
    WindowRobot::Key(dialog.window, VK_ESCAPE);
  });
  EXPECT_EQ(Run(u"Outer"), 100 + IDCANCEL);
  ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(standin::ShownMessageBoxes()[0].caption, u"Question");
  EXPECT_TRUE(standin::ShownMessageBoxes()[0].expected);
  ASSERT_EQ(standin::ModalRuns().size(), 2u);
  // Runs are recorded as they end, so the inner one is first although it was opened second.
  EXPECT_EQ(standin::ModalRuns()[0].title, u"Inner");
  EXPECT_EQ(standin::ModalRuns()[1].result, 100 + IDCANCEL);
  usertest::ExpectModalScriptKept();
}

TEST_F(ModalRuns, WhatGoesAgainstTheScriptIsRecordedAndClosedWithCancel) {
  EXPECT_EQ(Run(u"Surprise"), IDCANCEL);
  // A handler that does nothing leaves the dialog open, and the run then has to close it with
  // Cancel.
  standin::ExpectDialog(u"Lazy", [](const standin::ModalDialog&) {});
  EXPECT_EQ(Run(u"Lazy"), IDCANCEL);
  EXPECT_THAT(standin::ModalFaults(),
              ElementsAre(u"unexpected dialog \"Surprise\"", u"dialog \"Lazy\" was left open by its handler"));
  // False because the run closed the dialog, not its handler, although the result is an ordinary
  // IDCANCEL.
  EXPECT_FALSE(standin::ModalRuns()[1].ended);
  // Empties the faults and runs, so the single fault counted below belongs to the second half.
  standin::ClearModalDialogs();

  standin::SetUnexpectedDialogs(standin::UnexpectedDialogs::Fail);
  EXPECT_EQ(Run(u"Surprise"), -1);
  EXPECT_EQ(standin::ModalFaults().size(), 1u);
  standin::ClearModalDialogs();
}

TEST_F(ModalRuns, ADialogEndedWhileItStartsNeverReachesItsHandler) {
  bool called = false;
  standin::ExpectDialog(u"Quick", [&](const standin::ModalDialog&) { called = true; });
  // The 1 is the init parameter, on which the procedure ends the dialog with 7 from WM_INITDIALOG.
  EXPECT_EQ(Run(u"Quick", nullptr, 1), 7);
  EXPECT_FALSE(called);
  // The script counts as kept: the expectation was used up although its handler was never called.
  usertest::ExpectModalScriptKept();
}

TEST_F(ModalRuns, MessageBoxesTakeTheExpectedAnswersInOrderAndAnUnexpectedOneIsAFault) {
  standin::ExpectMessageBox(IDCANCEL);
  // A handler can decide by what the box says; it would answer IDNO if it were given any text but
  // the second row's.
  standin::ExpectMessageBox([](const standin::ShownMessageBox& box) { return box.text == u"Replace?" ? IDYES : IDNO; });
  EXPECT_EQ(standin::PendingDialogs(), 2u);
  struct Row {
    const char16_t* text;
    int answer;
    bool expected;
  };
  // IDCANCEL comes back for the first box although MB_YESNO has no such button: an expected answer
  // is passed on unchecked. The third box finds the queue empty and gets IDNO, the way out of a
  // Yes/No box.
  const Row rows[] = {{u"First", IDCANCEL, true}, {u"Replace?", IDYES, true}, {u"Third", IDNO, false}};
  for (const Row& row : rows) EXPECT_EQ(MessageBoxW(nullptr, row.text, u"Caption", MB_YESNO), row.answer);
  const auto shown = standin::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  for (size_t index = 0; index < shown.size(); ++index) {
    EXPECT_EQ(shown[index].text, rows[index].text);
    EXPECT_EQ(shown[index].answer, rows[index].answer);
    EXPECT_EQ(shown[index].expected, rows[index].expected);
  }
  EXPECT_THAT(standin::ModalFaults(), ElementsAre(u"unexpected message box \"Caption\": Third"));
  EXPECT_EQ(standin::PendingDialogs(), 0u);
  standin::ClearModalDialogs();
}

TEST_F(ModalRuns, AnUnexpectedMessageBoxIsAnsweredAsItsCancelWouldOrFailsWhenAsked) {
  struct Row {
    UINT style;
    int answer;
  };
  const Row rows[] = {{MB_OK, IDOK},
                      {MB_OKCANCEL, IDCANCEL},
                      {MB_YESNO, IDNO},
                      {MB_YESNOCANCEL, IDCANCEL},
                      {MB_ABORTRETRYIGNORE, IDABORT},
                      {MB_RETRYCANCEL, IDCANCEL}};
  for (const Row& row : rows) {
    // The icon flag shows that only the button type decides the answer.
    EXPECT_EQ(MessageBoxW(nullptr, u"Text", nullptr, row.style | MB_ICONWARNING), row.answer) << row.style;
  }
  // A null caption is shown as "Error", the default of MessageBox.
  EXPECT_EQ(standin::ShownMessageBoxes().front().caption, u"Error");
  EXPECT_EQ(standin::ModalFaults().size(), std::size(rows));
  standin::ClearModalDialogs();

  standin::SetUnexpectedDialogs(standin::UnexpectedDialogs::Fail);
  // 0 is what MessageBox returns when it fails, and no button has that value.
  EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", MB_OK), 0);
  EXPECT_EQ(standin::ModalFaults().size(), 1u);
  standin::ClearModalDialogs();
}

TEST_F(ModalRuns, ClearingForgetsExpectedBoxesAndTheFailingAnswer) {
  standin::ExpectMessageBox(IDNO);
  standin::SetUnexpectedDialogs(standin::UnexpectedDialogs::Fail);
  // Cleared from destructors, out of memory too: it takes no memory.
  standin::ArmFault(standin::FaultKind::kAllocation, 1);
  EXPECT_NO_THROW(standin::ClearModalDialogs());
  // The armed fault would have fired on the first allocation, so this shows that clearing made
  // none.
  EXPECT_FALSE(standin::FaultFired());
  standin::DisarmFault();
  EXPECT_EQ(standin::PendingDialogs(), 0u);
  // IDOK proves both parts of the clearing: a box still expected would have answered IDNO, and the
  // failing setting 0.
  EXPECT_EQ(MessageBoxW(nullptr, u"Text", nullptr, MB_OK), IDOK);
  EXPECT_EQ(standin::ModalFaults().size(), 1u);
  standin::ClearModalDialogs();
}

}  // namespace
