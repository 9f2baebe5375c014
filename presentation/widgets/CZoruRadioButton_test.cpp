// Radio groups and check boxes on controls of one dialog: which radio a value checks, what the
// group's and the options' states make of each radio, which clicks count, the help of the caption
// and of each radio, and a check box's three states.
#include "presentation/widgets/CZoruRadioButton.h"

#include <gtest/gtest.h>

#include "WidgetPageTest.h"
#include "WindowReaders.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/CZoruCheckBox.h"

namespace {

using usertest::CheckOf;
using widgettest::WidgetRow;

constexpr DWORD kRadioFeature = 4118;
constexpr DWORD kCheckFeature = 4324;
constexpr int kRadioCaption = 1759;
// The radios in the order their records come: options 1, 2 and 3.
constexpr int kRadioIds[] = {1760, 1761, 1762};
constexpr int kCheckBoxId = 1758;

// Builds one dialog with real controls for all tests. The three radio records share the caption as
// their group and so end up in one widget, while the check box has a widget of its own. The
// widgets are filled from the snapshot first and bound to the dialog afterwards.
class ChoiceButtonTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    AddFeature(kRadioFeature, 1, {1, 2, 3});
    AddFeature(kCheckFeature, 1, {1, 2});
    dialog = Desktop(u"Page");
    Control(dialog, u"Button", BS_GROUPBOX, kRadioCaption);
    for (int id : kRadioIds) Control(dialog, u"Button", BS_AUTORADIOBUTTON | WS_TABSTOP, id);
    Control(dialog, u"Button", BS_AUTO3STATE | WS_TABSTOP, kCheckBoxId);
    std::vector<WidgetRow> rows;
    const LONG strings[] = {3023, 3154, 3455};
    // The help id is 20000 plus the control id, so a radio's help can be told from its
    // neighbour's: 1761 has 21761.
    for (int i = 0; i < 3; ++i)
      rows.push_back({kRadioIds[i], kRadioCaption, kRadioFeature, 6, 3, strings[i], 20000 + kRadioIds[i]});
    rows.push_back({kCheckBoxId, 0, kCheckFeature, 2});
    CZoruWidgetGroup* group = presentation.AddPage(122, 2, rows);
    presentation.FillAll();
    group->AttachWindow(dialog);
    // The group's widget is found under the caption's id, not under that of any radio.
    radio = static_cast<CZoruRadioButton*>(controller.WidgetOf(kRadioCaption));
    box = static_cast<CZoruCheckBox*>(controller.WidgetOf(kCheckBoxId));
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(box, nullptr);
  }
  void TearDown() override {
    if (presentation.localizer != nullptr) CStringLocalize::Release();
    WidgetPageTest::TearDown();
  }
  // The radios checked, one letter a radio: "x" checked, "." not.
  std::string Checks() const {
    std::string shown;
    for (int id : kRadioIds) shown += CheckOf(dialog, id) == BST_CHECKED ? "x" : ".";
    return shown;
  }
  HWND dialog = nullptr;
  CZoruRadioButton* radio = nullptr;
  CZoruCheckBox* box = nullptr;
};

TEST_F(ChoiceButtonTest, AValueChecksTheRadioOfItsRecordAndAnyOtherNone) {
  EXPECT_EQ(radio->ButtonCount(), 3);
  EXPECT_EQ(Checks(), "x..");
  struct Case {
    // Each expected picture differs from the one before it, so a value that changed nothing on the
    // screen would be noticed. -1 and 3 lie just outside the indexes 0 to 2 and leave no radio
    // checked.
    int value;
    const char* checks;
  } cases[] = {{2, "..x"}, {1, ".x."}, {-1, "..."}, {0, "x.."}, {3, "..."}};
  for (const Case& c : cases) {
    radio->SetValue(c.value, WidgetChange::Push, 0);
    EXPECT_EQ(Checks(), c.checks) << c.value;
  }
  int index = 0;
  EXPECT_EQ(radio->FindButton(1762, &index)->GetControlID(), 1762);
  EXPECT_EQ(index, 2);
  // The caption belongs to the widget but is no option button, and the 2 left in index by the
  // search before must be overwritten with -1.
  EXPECT_EQ(radio->FindButton(kRadioCaption, &index), nullptr);
  EXPECT_EQ(index, -1);
}

TEST_F(ChoiceButtonTest, TheGroupsStateBoundsWhatAnOptionsStateShows) {
  // The stricter of the two states wins. In {2, 2} the option is offered but the group is shown
  // disabled, so the radio is visible and disabled; in {1, 2} the hidden group hides it. Group
  // state 4 enables the radio like 3, but UpdateState still takes the focus away from it.
  struct Case {
    int groupState;
    DWORD optionState;  // of option 3, the last radio's
    bool visible, enabled;
  } cases[] = {
      {3, 2, true, true},  {3, 4, true, true},   {3, 5, true, false},  {3, 3, false, false}, {2, 2, true, false},
      {2, 5, true, false}, {2, 3, false, false}, {1, 2, false, false}, {0, 5, false, false}, {4, 2, true, true},
  };
  for (const Case& c : cases) {
    // Option id 3 belongs to the radio with index 2, control 1762, as UpdateState asks the
    // snapshot for index + 1.
    ASSERT_EQ(snapshot.SetOptionState(kRadioFeature, 3, c.optionState, 0), 0u);
    SetFocus(GetDlgItem(dialog, 1762));
    radio->SetState(c.groupState);
    radio->UpdateState();
    SCOPED_TRACE(testing::Message() << "group " << c.groupState << " option " << c.optionState);
    EXPECT_EQ(usertest::VisibleOf(dialog, 1762), c.visible);
    if (c.visible) {
      EXPECT_EQ(usertest::EnabledOf(dialog, 1762), c.enabled);
    }
    // A radio that cannot be used gives the focus back to the dialog.
    EXPECT_EQ(GetFocus() == GetDlgItem(dialog, 1762), c.enabled && c.groupState == 3);
    // The other radios follow the group alone.
    EXPECT_EQ(usertest::VisibleOf(dialog, 1760), c.groupState >= 2);
    EXPECT_EQ(usertest::EnabledOf(dialog, 1761), c.groupState >= 3);
  }
}

TEST_F(ChoiceButtonTest, OnlyAClickThatChecksAnotherRadioCounts) {
  // The cases build on each other: the value starts at 0 and only the last case changes it. That
  // is why a reported change is expected exactly where the value afterwards is not 0.
  struct Case {
    int control;
    int code;
    UINT check;  // what the control reports
    int answer;
    int value;  // afterwards
  } cases[] = {
      {1760, BN_CLICKED, BST_CHECKED, 0, 0},           // already the value
      {1761, BN_SETFOCUS, BST_CHECKED, 1, 0},          // not a click
      {1761, BN_CLICKED, BST_UNCHECKED, 1, 0},         // not checked by it
      {kRadioCaption, BN_CLICKED, BST_CHECKED, 0, 0},  // not a radio
      {1762, BN_CLICKED, BST_CHECKED, 1, 2},
  };
  for (const Case& c : cases) {
    presentation.changes.clear();
    HWND control = GetDlgItem(dialog, c.control);
    // BM_SETCHECK sets the mark without sending a click, so the widget hears of it only through
    // the direct call below.
    SendMessageW(control, BM_SETCHECK, c.check, 0);
    EXPECT_EQ(radio->OnControlNotify(c.control, control, c.code, 0), c.answer) << c.control;
    EXPECT_EQ(radio->GetValue(), c.value) << c.control;
    EXPECT_EQ(presentation.changes.size(), c.value != 0 ? 1u : 0u) << c.control;
  }
  // The change is reported under the caption's id 1759, not under the clicked radio 1762, and its
  // value is the index 2.
  EXPECT_EQ(presentation.changes.front(), "1759 flags 1 value 2");
}

TEST_F(ChoiceButtonTest, HelpOfTheCaptionIsTheGroupsAndOfARadioItsOwn) {
  // The caption has no record of its own, so its help is that of the first radio's record, 21760.
  // The check box is not part of this widget and gets 0.
  struct Case {
    int control;
    int help;
  } cases[] = {{kRadioCaption, 21760}, {1760, 21760}, {1761, 21761}, {1762, 21762}, {kCheckBoxId, 0}};
  for (const Case& c : cases) EXPECT_EQ(radio->GetHelpID(c.control), c.help) << c.control;
}

TEST_F(ChoiceButtonTest, ACheckBoxReportsEachOfItsThreeStates) {
  // The mark is set on the check box in every case, but the value follows only its own click. In
  // the last two cases the box is unchecked while the value stays 1, first because the code is no
  // click, then because the control is a radio.
  struct Case {
    int control;
    int code;
    UINT check;
    int answer;
    int value;
  } cases[] = {{kCheckBoxId, BN_CLICKED, BST_INDETERMINATE, 1, 2},
               {kCheckBoxId, BN_CLICKED, BST_CHECKED, 1, 1},
               {kCheckBoxId, BN_SETFOCUS, BST_UNCHECKED, 1, 1},
               {1761, BN_CLICKED, BST_UNCHECKED, 0, 1}};
  for (const Case& c : cases) {
    SendDlgItemMessageW(dialog, kCheckBoxId, BM_SETCHECK, c.check, 0);
    EXPECT_EQ(box->OnControlNotify(c.control, GetDlgItem(dialog, c.control), c.code, 0), c.answer);
    EXPECT_EQ(box->GetValue(), c.value) << c.check;
  }
  // A value below 0 leaves the box as it is.
  box->SetValue(-1, WidgetChange::Push, 0);
  // Unchecked is what the last case above left; the value -1 must not touch it.
  EXPECT_EQ(CheckOf(dialog, kCheckBoxId), BST_UNCHECKED);
  box->SetValue(2, WidgetChange::Push, 0);
  EXPECT_EQ(CheckOf(dialog, kCheckBoxId), BST_INDETERMINATE);
}

TEST_F(ChoiceButtonTest, WithoutSnapshotOrDialogTheButtonsKeepToWhatTheyHave) {
  // Option 2 is disabled in the snapshot first. Were the snapshot still asked, radio 1761 would be
  // disabled, so finding it enabled shows that the fallback was used.
  ASSERT_EQ(snapshot.SetOptionState(kRadioFeature, 2, 5, 0), 0u);
  presentation.snapshot = nullptr;
  radio->UpdateState();
  // Without a snapshot every option counts as offered.
  EXPECT_TRUE(usertest::EnabledOf(dialog, 1761));
  // Widgets never bound to a dialog take values and clicks without touching a window.
  auto record = widgettest::Record({1770, 1769, static_cast<LONG>(kRadioFeature), 6});
  CZoruRadioButton unbound(*record);
  unbound.AddButton(std::make_unique<CZoruButton>(*record));
  // The only button has index 0. With the value at -1 the click below is not dismissed as a
  // repeated choice and gets as far as the test for a dialog.
  unbound.SetValue(-1, WidgetChange::Push, 0);
  unbound.UpdateState();
  // The answer is 1, because the control is one of the group's, but without a dialog the value
  // must stay -1 even though a real radio's handle is passed.
  EXPECT_EQ(unbound.OnControlNotify(1770, GetDlgItem(dialog, 1761), BN_CLICKED, 0), 1);
  EXPECT_EQ(unbound.GetValue(), -1);
  EXPECT_EQ(unbound.OnControlNotify(1771, nullptr, BN_CLICKED, 0), 0);
  CZoruCheckBox unboundBox(*record);
  EXPECT_EQ(unboundBox.OnControlNotify(1770, nullptr, BN_CLICKED, 0), 1);
  EXPECT_EQ(unboundBox.GetValue(), 0);
}

TEST_F(ChoiceButtonTest, EachRadioIsLabelledWithItsOwnString) {
  presentation.localizer = CStringLocalize::Init(u"QXSTRINGS.DLL");
  ASSERT_NE(presentation.localizer, nullptr);
  // SetLabelText writes the caption only when the caption's own string is not empty, so this text
  // has to survive while the radios get theirs.
  SetDlgItemTextW(dialog, kRadioCaption, u"Caption");
  // The text passed in is ignored: the widget hands each radio null, which makes it use the string
  // of its own record.
  radio->SetLabelText(dialog, u"One text for all");
  EXPECT_EQ(usertest::TextOf(dialog, 1760), u"Paper source");
  EXPECT_EQ(usertest::TextOf(dialog, 1761), u"Media type");
  EXPECT_EQ(usertest::TextOf(dialog, 1762), u"Paper size");
  EXPECT_EQ(usertest::TextOf(dialog, kRadioCaption), u"Caption");
}

}  // namespace
