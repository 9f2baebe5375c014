// Text and PIN edit boxes on a page: the text the snapshot gives is shown without counting as a
// change, typing writes the text back, and a PIN is taken only as four digits (or nothing).
#include "presentation/widgets/CZoruEditBox.h"

#include <gtest/gtest.h>

#include "WidgetPageTest.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "presentation/widgets/CZoruPinEditBox.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"
#include "uiplugin/model/ZoruOption.h"

namespace {

using widgettest::WidgetRow;

constexpr WORD kEditPage = 122;
constexpr int kNameControl = 1409;
constexpr int kPinControl = 1410;
constexpr DWORD kNameFeature = 6320;
constexpr DWORD kPinFeature = 6321;
constexpr DWORD kNameChars = 12;

class EditBoxTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    AddFeature(kNameFeature, 1, {1});
    AddFeature(kPinFeature, 1, {1});
    const DWORD named = kNameFeature;
    _FEATURE_INFO* info = nullptr;
    ASSERT_EQ(snapshot.GetFeatureInfo(&named, &info), 0u);
    info->pUIInfo->dwOptionNameLengthLimit = kNameChars;
    page = ShowPage(kEditPage, {{kNameControl, 0, static_cast<LONG>(kNameFeature), 11},
                                {kPinControl, 0, static_cast<LONG>(kPinFeature), 40}});
    ASSERT_NE(page, nullptr);
    name = GetDlgItem(page, kNameControl);
    pin = GetDlgItem(page, kPinControl);
  }
  // Option 1's text in the snapshot.
  std::u16string StoredText(DWORD featureId) {
    _ZORU_OPTION record{};
    EXPECT_EQ(snapshot.GetOptionInfo(featureId, 1, &record), 0u);
    return std::u16string(record.wchDisplayName);
  }
  void Replace(HWND control, const std::u16string& text) {
    ASSERT_TRUE(usertest::WindowRobot::Focus(control));
    SendMessageW(control, EM_SETSEL, 0, -1);
    SendMessageW(control, WM_CHAR, VK_BACK, 0);
    if (!text.empty()) {
      ASSERT_TRUE(usertest::WindowRobot::Type(control, text));
    }
  }

  // The page closed at the end of the test takes the focus from the PIN control, whose text (the
  // snapshot's) is no PIN: it says so.
  static void ExpectTheFocusedPinRefusedAtClosing() { standin::ExpectMessageBox(IDOK); }

  HWND page = nullptr;
  HWND name = nullptr;
  HWND pin = nullptr;
};

TEST_F(EditBoxTest, TheSnapshotsTextIsShownWithoutAChange) {
  EXPECT_EQ(usertest::TextOf(name), u"Option 1");
  // The feature's length limit holds what can be typed.
  EXPECT_EQ(SendMessageW(name, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(kNameChars));
  EXPECT_TRUE(presentation.changes.empty());
  EXPECT_EQ(Current(kNameFeature), 1u);
}

TEST_F(EditBoxTest, TypingWritesTheTextBackAndLeavingTellsAFocusChange) {
  Replace(name, u"Ann");
  auto* widget = static_cast<CZoruEditBox*>(controller.WidgetOf(kNameControl));
  EXPECT_EQ(std::u16string(widget->HeldText()), u"Ann");
  EXPECT_EQ(std::u16string(widget->Text()), u"Ann");
  EXPECT_EQ(StoredText(kNameFeature), u"Ann");
  ASSERT_FALSE(presentation.changes.empty());
  EXPECT_EQ(presentation.changes.back(), "1409 flags 1 value 0");
  ASSERT_TRUE(usertest::WindowRobot::Focus(pin));
  EXPECT_EQ(presentation.changes.back(), "1409 flags 16 value 0");
  EXPECT_EQ(StoredText(kNameFeature), u"Ann");
  ExpectTheFocusedPinRefusedAtClosing();
}

// A character the program takes out of the text a person is typing (a refused one) leaves the caret
// where the typing was: the next keys land there, not at the end.
TEST_F(EditBoxTest, ATextTheProgramGivesWhileTypingKeepsTheCaretWhereTheTypingWas) {
  const struct {
    size_t caret;          // where "/" is typed into "Abcd"
    std::u16string typed;  // after the program took "/" out, then "X" typed
  } cases[] = {{0, u"XAbcd"}, {1, u"AXbcd"}, {3, u"AbcXd"}, {4, u"AbcdX"}};
  auto* widget = static_cast<CZoruEditBox*>(controller.WidgetOf(kNameControl));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caret);
    Replace(name, u"Abcd");
    SendMessageW(name, EM_SETSEL, c.caret, static_cast<LPARAM>(c.caret));
    ASSERT_TRUE(usertest::WindowRobot::Type(name, u"/"));
    widget->SetDisplayText(u"Abcd");
    ASSERT_TRUE(usertest::WindowRobot::Type(name, u"X"));
    EXPECT_EQ(usertest::TextOf(name), c.typed);
  }
}

TEST_F(EditBoxTest, TheTextWrittenBackCarriesNoneOfTheReplacedOptionsHeapText) {
  _ZORU_OPTION* record = snapshottest::OptionRecord(kNameFeature, u"Option 1");
  const std::u16string message = u"A message";
  record->pCustomData = AllocateOptionCustomData((message.size() + 1) * sizeof(char16_t));
  auto* kept = static_cast<char16_t*>(record->pCustomData);
  kept[message.copy(kept, message.size())] = 0;
  ASSERT_EQ(snapshot.AddOption(kNameFeature, 1, record, 1), 0u);
  Replace(name, u"Ann");
  _ZORU_OPTION stored{};
  ASSERT_EQ(snapshot.GetOptionInfo(kNameFeature, 1, &stored), 0u);
  EXPECT_EQ(std::u16string(stored.wchDisplayName), u"Ann");
  EXPECT_EQ(stored.pCustomData, nullptr);
}

TEST_F(EditBoxTest, APinIsMaskedAndTakenOnlyWhenTheControlIsLeft) {
  EXPECT_EQ(SendMessageW(pin, EM_GETPASSWORDCHAR, 0, 0), u'*');
  Replace(pin, u"1234");
  EXPECT_EQ(StoredText(kPinFeature), u"Option 1");
  ASSERT_TRUE(usertest::WindowRobot::Focus(name));
  EXPECT_EQ(StoredText(kPinFeature), u"1234");
  auto* widget = static_cast<CZoruPinEditBox*>(controller.WidgetOf(kPinControl));
  EXPECT_EQ(std::u16string(widget->AcceptedPin()), u"1234");
  EXPECT_TRUE(standin::ShownMessageBoxes().empty());
}

TEST_F(EditBoxTest, AnythingButFourDigitsIsRefusedAndNothingIsStored) {
  Replace(pin, u"4321");
  ASSERT_TRUE(usertest::WindowRobot::Focus(name));
  struct Case {
    std::u16string typed;
    bool refused;
  } cases[] = {{u"123", true}, {u"12345", true}, {u"0471", true}, {u"12a4", true}, {u"    ", true}, {u"", false}};
  size_t boxes = 0;
  for (const Case& c : cases) {
    if (c.refused) standin::ExpectMessageBox(IDOK);
    Replace(pin, c.typed);
    // A refused PIN keeps the focus: the robot's move does not arrive.
    EXPECT_EQ(usertest::WindowRobot::Focus(name), !c.refused);
    const std::vector<standin::ShownMessageBox> shown = standin::ShownMessageBoxes();
    if (c.refused) {
      ASSERT_EQ(shown.size(), ++boxes) << std::string(c.typed.begin(), c.typed.end());
      EXPECT_EQ(shown.back().style, static_cast<UINT>(MB_ICONERROR));
      EXPECT_EQ(shown.back().owner, page);
      EXPECT_EQ(usertest::TextOf(pin), u"");
      EXPECT_EQ(GetFocus(), pin);
      EXPECT_EQ(StoredText(kPinFeature), u"4321");
    } else {
      EXPECT_EQ(shown.size(), boxes);
      EXPECT_EQ(StoredText(kPinFeature), u"");
    }
  }
}

TEST_F(EditBoxTest, ADisabledPinControlTakesWhatItHolds) {
  controller.WidgetOf(kPinControl)->SetState(ControlState::ShownDisabled);
  SetWindowTextW(pin, u"12");
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(kPinControl, EN_KILLFOCUS), reinterpret_cast<LPARAM>(pin));
  EXPECT_TRUE(standin::ShownMessageBoxes().empty());
  EXPECT_EQ(StoredText(kPinFeature), u"12");
}

TEST_F(EditBoxTest, StateFourFocusesTheControlAndHiddenStatesDisableIt) {
  auto* widget = controller.WidgetOf(kNameControl);
  widget->SetState(ControlState::ShownFocused);
  EXPECT_EQ(GetFocus(), name);
  EXPECT_TRUE(IsWindowEnabled(name));
  // Leaving the control refreshes it from the snapshot (state 3) first.
  ASSERT_TRUE(usertest::WindowRobot::Focus(pin));
  widget->SetState(ControlState::InvisibleToo);
  EXPECT_FALSE(IsWindowVisible(name));
  EXPECT_FALSE(IsWindowEnabled(name));
  widget->SetState(ControlState::ShownDisabled);
  EXPECT_TRUE(IsWindowVisible(name));
  EXPECT_FALSE(IsWindowEnabled(name));
  ExpectTheFocusedPinRefusedAtClosing();
}

}  // namespace
