// Dialogs from templates: the controls, the font, WM_INITDIALOG and its focus rule, the answers
// of a dialog procedure, the item shortcuts and keyboard navigation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include <string>
#include <vector>

#include "DialogTemplateBuilder.h"
#include "MessageLog.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/Windows.h"

namespace {

using ::testing::ElementsAre;
using usertest::DialogTemplateBuilder;
using usertest::MessageLog;
using usertest::WindowRobot;

// None of these may equal IDOK (1) or IDCANCEL (2), which the same template uses for its two
// buttons.
constexpr int kLabel = 10;
constexpr int kName = 11;
constexpr int kCheck = 12;

// Returns the builder rather than bytes, so that a test can choose Extended() or Classic(). The
// order of the controls matters: the tests expect it as the creation order and as the Tab order.
// The label carries no WS_TABSTOP, which makes kName the first tab stop.
DialogTemplateBuilder SampleTemplate() {
  DialogTemplateBuilder builder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 0, 0, 200, 100,
                                u"Sample");
  builder.Font(u"MS Shell Dlg", 8)
      .Control(kLabel, usertest::kStaticOrdinal, u"Name:", SS_LEFT | WS_VISIBLE, 7, 7, 40, 8)
      .Control(kName, usertest::kEditOrdinal, u"abc", ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 50, 5, 80,
               14)
      .Control(kCheck, usertest::kButtonOrdinal, u"Keep", BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, 7, 25, 60, 10)
      .Control(IDOK, usertest::kButtonOrdinal, u"OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 90, 80, 50, 14)
      .Control(IDCANCEL, usertest::kButtonOrdinal, u"Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 145, 80, 50, 14);
  return builder;
}

// What the dialog procedure saw, and how it answers.
struct Script {
  // One line for each recorded message, in order of arrival, so a test can compare the whole
  // sequence at once.
  std::vector<std::string> seen;
  // Zero does two things: it is the answer to WM_INITDIALOG, and it makes the procedure move the
  // focus to kCheck first.
  INT_PTR initAnswer = TRUE;
  // The control that WM_INITDIALOG proposed for the focus in its wParam.
  HWND initFocus = nullptr;
};
// The dialog procedure is a plain function and cannot reach the fixture, so it finds the script
// here. It is set only between SetUp and TearDown; the procedure uses it unchecked for the
// messages it records.
Script* g_script = nullptr;

INT_PTR WINAPI SampleProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      g_script->seen.push_back("WM_SETFONT");
      return FALSE;
    case WM_INITDIALOG:
      // The lParam is the creation parameter, which lets the tests see that the 77 passed in
      // Create arrives here.
      g_script->seen.push_back("WM_INITDIALOG " + std::to_string(lParam));
      g_script->initFocus = reinterpret_cast<HWND>(wParam);
      // A procedure that answers FALSE sets the focus itself.
      if (!g_script->initAnswer) SetFocus(GetDlgItem(dialog, kCheck));
      return g_script->initAnswer;
    // The low word holds the control's id and the high word the notification code. Only clicks are
    // recorded, so other notifications, such as those of the edit control, do not disturb the
    // expected list. No command ends the dialog, which therefore outlives OK and Cancel.
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) g_script->seen.push_back("WM_COMMAND " + std::to_string(LOWORD(wParam)));
      return TRUE;
    // Returning TRUE means handled, and the sender should then receive the 42 stored in the
    // dialog, not the TRUE.
    case WM_APP:
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 42);
      return TRUE;
    // Stores the same 42 but returns FALSE, to show that the stored value counts only together
    // with a handled answer.
    case WM_APP + 1:
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 42);
      return FALSE;
    // For this message the return value is itself the result, so a value other than TRUE or 42
    // tells the two routes apart.
    case WM_CTLCOLORSTATIC:
      return 0x99;
    default:
      return FALSE;
  }
}

// Googletest builds a new fixture object for each test, so every test starts with a default
// script: WM_INITDIALOG is answered TRUE and nothing has been seen.
class DialogManager : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    g_script = &script;
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: first the pointer, then the base class.
    g_script = nullptr;
    WindowSystemTest::TearDown();
  }
  // Gives the template to the dialog manager with SampleProcedure and the creation parameter 77.
  // The result is null when creation fails, and one test relies on that.
  HWND Create(const std::vector<BYTE>& bytes, HWND parent = nullptr) {
    return CreateDialogIndirectParamW(nullptr, usertest::AsTemplate(bytes), parent, &SampleProcedure, 77);
  }

  Script script;
};

TEST_F(DialogManager, ControlsAreMadeInTemplateOrderWithTheirPlacesInDialogUnits) {
  // Must exist before the dialog is created, because the messages checked below are sent during
  // creation.
  MessageLog log;
  HWND dialog = Create(SampleTemplate().Extended());
  ASSERT_NE(dialog, nullptr);
  // The edit control has the focus although the test never set it: the script answers TRUE, so the
  // first tab stop receives it.
  EXPECT_EQ(usertest::TreeDump(dialog),
            "#32770 \"Sample\" [visible]\n"
            "  Static 10 \"Name:\" [visible]\n"
            "  Edit 11 \"abc\" [visible tabstop focus]\n"
            "  Button 12 \"Keep\" [visible tabstop checked=0]\n"
            "  Button 1 \"OK\" [visible tabstop]\n"
            "  Button 2 \"Cancel\" [visible tabstop]\n");
  // The dialog font's base units are 6 and 13: x * 6 / 4, y * 13 / 8, rounded.
  RECT place;
  // The template puts this control at 50, 5 with size 80 by 14. That gives left 50 * 6 / 4 = 75,
  // top 5 * 13 / 8 = 8.125, so 8, width 120 and height 22.75, so 23. Right is then 75 + 120 = 195
  // and bottom 8 + 23 = 31.
  GetWindowRect(GetDlgItem(dialog, kName), &place);
  EXPECT_EQ(place.left, 75);
  EXPECT_EQ(place.top, 8);
  EXPECT_EQ(place.right, 195);
  EXPECT_EQ(place.bottom, 31);
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height, so 4 by 8 units map to exactly one base cell of 6 by 13, and 8 by 16 to two.
  RECT units{4, 8, 8, 16};
  ASSERT_TRUE(MapDialogRect(dialog, &units));
  EXPECT_EQ(units.left, 6);
  EXPECT_EQ(units.top, 13);
  EXPECT_EQ(units.right, 12);
  EXPECT_EQ(units.bottom, 26);
  // This call takes no dialog, so it reports the system font's 8 by 16 and not the 6 by 13 of this
  // dialog's font.
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
  // The font reaches the dialog, then each control as it is made; WM_INITDIALOG comes last.
  EXPECT_THAT(log.Lines({WM_SETFONT, WM_INITDIALOG}),
              ElementsAre("#32770 \"Sample\": WM_SETFONT", "Static 10: WM_SETFONT", "Edit 11: WM_SETFONT",
                          "Button 12: WM_SETFONT", "Button 1: WM_SETFONT", "Button 2: WM_SETFONT",
                          "#32770 \"Sample\": WM_INITDIALOG"));
  // The procedure sees only the dialog's own WM_SETFONT, not the five sent to the controls.
  EXPECT_THAT(script.seen, ElementsAre("WM_SETFONT", "WM_INITDIALOG 77"));
  // The template's font: 8 points on the screen's 96 dots an inch.
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog, kName), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW described{};
  ASSERT_EQ(GetObjectW(font, sizeof(described), &described), static_cast<int>(sizeof(described)));
  // 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The minus sign asks for character
  // height instead of cell height.
  EXPECT_EQ(described.lfHeight, -11);
  EXPECT_EQ(std::u16string(described.lfFaceName), u"MS Shell Dlg");
}

TEST_F(DialogManager, InitDialogNamesTheFirstTabStopWhichGetsTheFocusOnTrueWithItsTextSelected) {
  for (INT_PTR answer : {TRUE, FALSE}) {
    // Resets the object in place, so g_script still points to it and the second round does not see
    // what the first recorded.
    script = Script();
    script.initAnswer = answer;
    HWND dialog = Create(SampleTemplate().Extended());
    // The proposal is the same for both answers; the answer only decides whether it is followed.
    EXPECT_EQ(script.initFocus, GetDlgItem(dialog, kName));
    if (answer) {
      EXPECT_EQ(usertest::FocusedId(dialog), kName);
      // Starts at a value other than the expected 0, so a message that writes nothing would be
      // noticed.
      DWORD start = 9;
      DWORD end = 0;
      SendDlgItemMessageW(dialog, kName, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, 3u);
    } else {
      // Showing the dialog leaves the focus where the procedure put it.
      EXPECT_EQ(usertest::FocusedId(dialog), kCheck);
    }
    // Each round makes its own dialog, so this one has to go before the next is created.
    DestroyWindow(dialog);
  }
}

TEST_F(DialogManager, TheProcedureAnswersThroughMsgResultExceptForItsDirectMessages) {
  HWND dialog = Create(SampleTemplate().Extended());
  EXPECT_EQ(SendMessageW(dialog, WM_APP, 0, 0), 42);
  // Not handled: the default answer, whatever DWLP_MSGRESULT holds.
  EXPECT_EQ(SendMessageW(dialog, WM_APP + 1, 0, 0), 0);
  // The 42 left in DWLP_MSGRESULT by the messages above must not replace the direct answer.
  EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0), 0x99);
  SetWindowLongPtrW(dialog, DWLP_USER, 0x1234);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), 0x1234);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&SampleProcedure));
  // OK is the button with BS_DEFPUSHBUTTON, so its id comes back in the low word and DC_HASDEFID
  // in the high word.
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogManager, ItemShortcuts) {
  HWND dialog = Create(SampleTemplate().Extended());
  struct IntCase {
    std::u16string text;
    BOOL isSigned;
    // Unsigned even for signed reads, as GetDlgItemInt returns it: -5 is compared by its bit
    // pattern.
    UINT value;
    BOOL translated;
  };
  // Leading space is skipped, but a minus sign in an unsigned read, a trailing letter or an empty
  // text fails with value 0. The large numbers test the limits: 4294967295 is the greatest UINT
  // and one more fails, while 2147483648 is one above the greatest signed int.
  const IntCase cases[] = {
      {u"12", FALSE, 12, TRUE},         {u" -5", TRUE, static_cast<UINT>(-5), TRUE},
      {u"-5", FALSE, 0, FALSE},         {u"1x", FALSE, 0, FALSE},
      {u"", FALSE, 0, FALSE},           {u"4294967295", FALSE, 4294967295u, TRUE},
      {u"4294967296", FALSE, 0, FALSE}, {u"2147483648", TRUE, 0, FALSE},
  };
  for (const IntCase& c : cases) {
    SetDlgItemTextW(dialog, kName, c.text.c_str());
    // Neither TRUE nor FALSE, so a call that leaves the flag untouched fails the comparison in
    // every case.
    BOOL translated = 7;
    EXPECT_EQ(GetDlgItemInt(dialog, kName, &translated, c.isSigned), c.value);
    EXPECT_EQ(translated, c.translated);
  }
  SetDlgItemInt(dialog, kName, static_cast<UINT>(-12), TRUE);
  WCHAR text[8];
  // The returned length leaves out the terminating zero.
  EXPECT_EQ(GetDlgItemTextW(dialog, kName, text, 8), 3u);
  EXPECT_EQ(std::u16string(text), u"-12");
  // For a missing control the buffer is emptied too; it still held "-12" from the call above.
  EXPECT_EQ(GetDlgItemTextW(dialog, 999, text, 8), 0u);
  EXPECT_EQ(text[0], 0);

  EXPECT_TRUE(CheckDlgButton(dialog, kCheck, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), 1u);
  EXPECT_FALSE(CheckDlgButton(dialog, 999, BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessageW(dialog, kCheck, BM_GETCHECK, 0, 0), 1);
}

TEST_F(DialogManager, KeyboardMovesOverTabStopsAndEnterAndEscPressTheButtons) {
  HWND dialog = Create(SampleTemplate().Extended());
  // Disabled for the first half of the test, so that Tab has a stop to pass over.
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  WindowRobot::Tab(dialog);
  EXPECT_EQ(usertest::FocusedId(dialog), kCheck);
  WindowRobot::Tab(dialog);
  EXPECT_EQ(usertest::FocusedId(dialog), IDCANCEL);  // OK is disabled
  WindowRobot::Tab(dialog);
  EXPECT_EQ(usertest::FocusedId(dialog), kName);
  // The reverse direction wraps as well: from the first stop back to the last.
  WindowRobot::Tab(dialog, true);
  EXPECT_EQ(usertest::FocusedId(dialog), IDCANCEL);
  EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
  // Drops the lines recorded during creation, so only the commands below are compared.
  script.seen.clear();
  WindowRobot::Focus(GetDlgItem(dialog, kName));
  // The edit control is no push button, so Enter goes to the default button OK and gives the 1.
  // Esc and then WM_CLOSE each give a 2, the id of Cancel.
  WindowRobot::Key(dialog, VK_RETURN);
  WindowRobot::Key(dialog, VK_ESCAPE);
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  // Enter on a push button presses that button.
  WindowRobot::Focus(GetDlgItem(dialog, IDCANCEL));
  WindowRobot::Key(dialog, VK_RETURN);
  EXPECT_THAT(script.seen, ElementsAre("WM_COMMAND 1", "WM_COMMAND 2", "WM_COMMAND 2", "WM_COMMAND 2"));
  EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(DialogManager, ClassicTemplatesAndCreationFailures) {
  HWND classic = Create(SampleTemplate().Classic());
  ASSERT_NE(classic, nullptr);
  EXPECT_EQ(usertest::TextOf(classic, kCheck), u"Keep");
  DestroyWindow(classic);

  // Without DS_NOFAILCREATE, one control of an unknown class makes the whole dialog fail, even
  // though the second control is valid.
  DialogTemplateBuilder unknown(WS_POPUP, 0, 0, 50, 50, u"Unknown");
  unknown.Control(1, u"NoSuchClass", u"", WS_VISIBLE, 0, 0, 10, 10)
      .Control(2, usertest::kButtonOrdinal, u"B", WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_EQ(Create(unknown.Extended()), nullptr);
  // With the style set, only the control that cannot be made is left out; the one after it still
  // appears.
  DialogTemplateBuilder tolerant(WS_POPUP | DS_NOFAILCREATE, 0, 0, 50, 50, u"Tolerant");
  tolerant.Control(1, u"NoSuchClass", u"", WS_VISIBLE, 0, 0, 10, 10)
      .Control(2, usertest::kButtonOrdinal, u"B", WS_VISIBLE, 0, 0, 10, 10);
  HWND dialog = Create(tolerant.Extended());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetDlgItem(dialog, 1), nullptr);
  EXPECT_NE(GetDlgItem(dialog, 2), nullptr);
}

TEST_F(DialogManager, AChildDialogSitsInItsParentAndAStaticKeepsItsResourceOrdinal) {
  HWND sheet = Desktop();
  // As a WS_CHILD dialog its place counts from the parent, and it is given in units of the
  // dialog's own font.
  DialogTemplateBuilder page(WS_CHILD | DS_CONTROL | WS_VISIBLE, 5, 10, 100, 50, u"");
  page.Font(u"MS Shell Dlg 2", 8)
      .ControlWithResource(20, usertest::kStaticOrdinal, 301, SS_ICON | WS_VISIBLE, 0, 0, 16, 16);
  HWND dialog = Create(page.Extended(), sheet);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetParent(dialog), sheet);
  RECT place;
  GetWindowRect(dialog, &place);
  // 5 * 6 / 4 = 7.5 rounds up to 8, and 10 * 13 / 8 = 16.25 rounds down to 16; both are added to
  // the parent's offset on the screen.
  EXPECT_EQ(place.left, 100 + 8);
  EXPECT_EQ(place.top, 50 + 16);
  // The control was given an ordinal instead of a text, so the number is kept apart and the window
  // text stays empty.
  EXPECT_EQ(standin::StaticResourceOrdinal(GetDlgItem(dialog, 20)), 301);
  EXPECT_EQ(usertest::TextOf(dialog, 20), u"");
}

}  // namespace
