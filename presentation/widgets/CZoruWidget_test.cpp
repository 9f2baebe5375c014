// The base widget's defaults: setter flags, display states with the companion control, labels,
// help ids, and the one binding to a dialog.
#include "presentation/widgets/CZoruWidget.h"

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "WindowReaders.h"
#include "WindowSystemTest.h"

namespace {

using usertest::EnabledOf;
using usertest::VisibleOf;
using widgettest::Record;

constexpr int kControl = 1010;
constexpr int kCompanion = 1011;

// A widget that counts its pushes into the control.
class CountingWidget : public CZoruWidget {
 public:
  using CZoruWidget::CZoruWidget;
  // Counting here shows when SetValue writes to the control, without depending on what a real
  // control would display.
  void UpdateValue() override { ++pushes; }
  int OnControlNotify(int, HWND, int, LONG_PTR) override { return 1; }
  int pushes = 0;
};

// Records the widget's reports.
class ChangeRecorder : public IZoruWidgetOwner {
 public:
  // Keeps the flags of each report in order, so that a test can check both how many there were and
  // why.
  void OnWidgetChanged(IZoruWidget*, DWORD flags) override { reports.push_back(flags); }
  // Without a localizer a string id yields no text, which the label test relies on.
  CStringLocalize* GetStringLocalizer() override { return nullptr; }
  IZoruConfigUICallbacksIntf* GetOwnerCallbacks() override { return nullptr; }
  IZoruSnapShot* GetSnapShot() override { return nullptr; }
  DWORD GetFeatureForControl(int) override { return 0; }
  HMODULE GetPresentationModule() override { return nullptr; }
  std::vector<DWORD> reports;
};

class CZoruWidgetTest : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    dialog = Desktop();
    Control(dialog, u"Button", BS_AUTOCHECKBOX | WS_TABSTOP, kControl);
    Control(dialog, u"Static", 0, kCompanion);
    widget.SetNotifier(&recorder);
  }

  // Declared before the widget, because members are built in this order and the widget is
  // constructed from the record. The fields used are control, companion, feature, type, state and,
  // last, the help id.
  std::unique_ptr<CZoruWidgetInfo> record = Record({kControl, kCompanion, 4324, 2, 3, 0, 20324});
  CountingWidget widget{*record};
  ChangeRecorder recorder;
  HWND dialog = nullptr;
};

TEST_F(CZoruWidgetTest, ConstructionTakesTheRecordsFields) {
  EXPECT_EQ(widget.GetControlID(), kControl);
  EXPECT_EQ(widget.GetGroupID(), kCompanion);
  EXPECT_EQ(widget.GetFeatureID(), 4324);
  EXPECT_EQ(widget.GetCtrlType(), 2);
  EXPECT_EQ(widget.GetState(), 3);
  EXPECT_EQ(widget.GetValue(), 0);
  EXPECT_EQ(widget.QueryIndex(), -1);
  EXPECT_EQ(widget.Text(), nullptr);
  EXPECT_EQ(widget.GetEndControl(), 0);
  EXPECT_EQ(widget.CanNotify(), 1);
  EXPECT_EQ(widget.CommitSelection(), 1);
}

// The flags are bits: 1 reports to the owner, 2 pushes the value into the control, 4 acts even
// when the value is equal. So 6 pushes an equal value again, 5 reports an equal value without
// pushing, and 3 does both for a new value.
TEST_F(CZoruWidgetTest, SetValueFlagsPushForceAndNotify) {
  widget.AttachWindow(dialog);
  // Attaching may push as well, so the count starts from what is there afterwards.
  const int attachPushes = widget.pushes;
  struct Case {
    int value;
    DWORD flags;
    int pushes;   // pushes added
    bool report;  // the owner heard of it
  } cases[] = {
      {5, 2, 1, false}, {5, 2, 0, false},  // equal: nothing
      {5, 6, 1, false},                    // forced: pushed again
      {6, 1, 0, true},  {6, 1, 0, false}, {6, 5, 0, true}, {7, 3, 1, true},
  };
  // The expected total runs on from case to case, and so does the widget's value: the second case
  // is equal only because the first one set 5.
  int pushes = attachPushes;
  for (const Case& c : cases) {
    const size_t reports = recorder.reports.size();
    widget.SetValue(c.value, c.flags, 0);
    pushes += c.pushes;
    EXPECT_EQ(widget.GetValue(), c.value);
    EXPECT_EQ(widget.pushes, pushes) << c.value << " " << c.flags;
    EXPECT_EQ(recorder.reports.size() - reports, c.report ? 1u : 0u) << c.value << " " << c.flags;
  }
}

TEST_F(CZoruWidgetTest, TextsCompareAndAFocusChangeAlwaysNotifies) {
  widget.SetText(u"abc", 1);
  widget.SetText(u"abc", 1);
  // The text is unchanged, but the flag 0x10 reports regardless; the equal text with flag 1 above
  // does not.
  widget.SetText(u"abc", 0x10);
  EXPECT_EQ(recorder.reports, (std::vector<DWORD>{1, 0x10}));
  EXPECT_EQ(std::u16string(widget.Text()), u"abc");
  // Of 300 characters 259 are kept, and with flags 0 nothing is reported.
  widget.SetText(std::u16string(300, u'x').c_str(), 0);
  EXPECT_EQ(std::u16string(widget.Text()).size(), 259u);
}

// States 0 and 1 hide and disable, 2 shows but disables, and 3 shows and enables. State 9 ends up
// like 3. The cases build on each other, so state 2 also proves that a hidden control comes back.
TEST_F(CZoruWidgetTest, DisplayStatesShowHideAndDisableTheControlAndItsCompanion) {
  widget.AttachWindow(dialog);
  struct Case {
    int state;
    bool visible, enabled;
  } cases[] = {{1, false, false}, {0, false, false}, {2, true, false}, {3, true, true}, {9, true, true}};
  for (const Case& c : cases) {
    widget.SetState(c.state);
    for (int id : {kControl, kCompanion}) {
      EXPECT_EQ(VisibleOf(dialog, id), c.visible) << c.state << " " << id;
      EXPECT_EQ(EnabledOf(dialog, id), c.enabled) << c.state << " " << id;
    }
  }
}

// A control disabled or hidden while it has the keyboard focus hands it to the dialog, so the keys
// do not go to a control that cannot take them.
TEST_F(CZoruWidgetTest, DisablingOrHidingTheFocusedControlMovesTheFocusToTheDialog) {
  widget.AttachWindow(dialog);
  HWND control = GetDlgItem(dialog, kControl);
  struct Case {
    int state;
    bool focusMoves;
  } cases[] = {{2, true}, {1, true}, {0, true}, {9, false}};
  for (const Case& c : cases) {
    // The case before may have left the control disabled or hidden, and it must be usable again
    // before it can take the focus.
    widget.SetState(3);
    SetFocus(control);
    ASSERT_EQ(GetFocus(), control);
    widget.SetState(c.state);
    EXPECT_EQ(GetFocus(), c.focusMoves ? dialog : control) << c.state;
    EXPECT_EQ(EnabledOf(dialog, kControl), !c.focusMoves) << c.state;
    EXPECT_EQ(EnabledOf(dialog, kCompanion), !c.focusMoves) << c.state;
  }
}

TEST_F(CZoruWidgetTest, HelpIdsStringIdsAndTheOneBinding) {
  EXPECT_EQ(widget.GetHelpID(kControl), 20324);
  EXPECT_EQ(widget.GetHelpID(kCompanion), 20324);
  // An id that is neither the control nor its companion gets no help id.
  EXPECT_EQ(widget.GetHelpID(1), 0);
  widget.SetStringID(77);
  // A string id of 0 is ignored, so the 77 set before remains.
  widget.SetStringID(0);
  EXPECT_EQ(widget.GetStringID(), 77);
  widget.AttachWindow(dialog);
  // The second window is ignored: a widget stays with the first dialog it was attached to, whereas
  // a group accepts a new window.
  widget.AttachWindow(Desktop(u"Other"));
  EXPECT_EQ(widget.DialogWindow(), dialog);
  // Saves the value 0, so that restoring after the change to 4 has to bring 0 back.
  widget.SaveValue();
  widget.SetValue(4, 0, 0);
  widget.RestoreValue(0, 0);
  EXPECT_EQ(widget.GetValue(), 0);
}

TEST_F(CZoruWidgetTest, ALabelGivenIsTheControlsText) {
  widget.SetLabelText(dialog, u"Label");
  EXPECT_EQ(usertest::TextOf(dialog, kControl), u"Label");
  // Without localizer a string id has no text: the control keeps its text.
  widget.SetLabelText(dialog, nullptr);
  EXPECT_EQ(usertest::TextOf(dialog, kControl), u"Label");
}

}  // namespace
