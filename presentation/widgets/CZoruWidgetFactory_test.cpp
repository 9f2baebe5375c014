// The factory's table: every widget-type code and the class it makes, and the group of each
// container.
#include "presentation/widgets/CZoruWidgetFactory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>

#include "WidgetTestSupport.h"
#include "presentation/widgets/CZoruButtonWithDynamicScrollWindow.h"
#include "presentation/widgets/CZoruButtonWithHyperLink.h"
#include "presentation/widgets/CZoruCPSUITreeView.h"
#include "presentation/widgets/CZoruCPSUITreeViewGroup.h"
#include "presentation/widgets/CZoruCheckBox.h"
#include "presentation/widgets/CZoruComboBoxLabelField.h"
#include "presentation/widgets/CZoruComboBoxOwnerDrawn.h"
#include "presentation/widgets/CZoruDynamicTrackBar.h"
#include "presentation/widgets/CZoruEditBox.h"
#include "presentation/widgets/CZoruImageButton.h"
#include "presentation/widgets/CZoruImageStaticControl.h"
#include "presentation/widgets/CZoruIntEditBoxWithSpinControl.h"
#include "presentation/widgets/CZoruOwnerDrawnDynamicListBox.h"
#include "presentation/widgets/CZoruOwnerDrawnListBox.h"
#include "presentation/widgets/CZoruOwnerdrawnButton.h"
#include "presentation/widgets/CZoruPinEditBox.h"
#include "presentation/widgets/CZoruRadioButton.h"
#include "presentation/widgets/CZoruScrollBar.h"
#include "presentation/widgets/CZoruSpinControl.h"
#include "presentation/widgets/CZoruStaticOwnerDrawnControlWithHyperLink.h"
#include "presentation/widgets/CZoruTrackBar.h"
#include "presentation/widgets/CZoruTreeViewCtrl.h"
#include "uiplugin/contract/CZoruWindowInfo.h"

namespace {

// What the test expects for one code, written down independently of the factory's own table.
struct CodeRow {
  int code;
  std::string className;
  // A pointer, because type_info cannot be copied; the objects that typeid refers to live until
  // the program ends.
  const std::type_info* made;  // null: the class is not built here yet
};

// The codes are written as plain numbers and not as WidgetType constants, so renumbering a
// constant makes a test fail. Rows 27 and 36 name the same class on purpose. The list is built
// once, on the first call, and shared by the tests.
const std::vector<CodeRow>& Codes() {
  static const std::vector<CodeRow> rows = {
      {2, "CZoruCheckBox", &typeid(CZoruCheckBox)},
      {4, "CZoruOwnerdrawnButton", &typeid(CZoruOwnerdrawnButton)},
      {5, "CZoruButton", &typeid(CZoruButton)},
      {6, "CZoruRadioButton", &typeid(CZoruRadioButton)},
      {7, "CZoruComboBox", &typeid(CZoruComboBox)},
      {11, "CZoruEditBox", &typeid(CZoruEditBox)},
      {12, "CZoruIntEditBox", &typeid(CZoruIntEditBox)},
      {13, "CZoruListBox", &typeid(CZoruListBox)},
      {15, "CZoruScrollBar", &typeid(CZoruScrollBar)},
      {16, "CZoruSpinControl", &typeid(CZoruSpinControl)},
      {17, "CZoruImageStaticControl", &typeid(CZoruImageStaticControl)},
      {18, "CZoruOwnerDrawnStaticControl", &typeid(CZoruOwnerDrawnStaticControl)},
      {19, "CZoruStaticControl", &typeid(CZoruStaticControl)},
      {20, "CZoruComboBoxLabelField", &typeid(CZoruComboBoxLabelField)},
      {21, "CZoruDynamicTrackBar", &typeid(CZoruDynamicTrackBar)},
      {22, "CZoruOwnerDrawnListBox", &typeid(CZoruOwnerDrawnListBox)},
      {23, "CZoruComboBoxOwnerDrawn", &typeid(CZoruComboBoxOwnerDrawn)},
      {26, "CZoruImageButton", &typeid(CZoruImageButton)},
      {27, "CZoruCPSUITreeView", &typeid(CZoruCPSUITreeView)},
      {28, "CZoruTreeViewCtrl", &typeid(CZoruTreeViewCtrl)},
      {33, "CZoruButtonWithDynamicScrollWindow", &typeid(CZoruButtonWithDynamicScrollWindow)},
      {34, "CZoruStaticOwnerDrawnControlWithHyperLink", &typeid(CZoruStaticOwnerDrawnControlWithHyperLink)},
      {35, "CZoruTrackBar", &typeid(CZoruTrackBar)},
      {36, "CZoruCPSUITreeView", &typeid(CZoruCPSUITreeView)},
      {37, "CZoruButtonWithHyperLink", &typeid(CZoruButtonWithHyperLink)},
      {38, "CZoruOwnerDrawnDynamicListBox", &typeid(CZoruOwnerDrawnDynamicListBox)},
      {39, "CZoruIntEditBoxWithSpinControl", &typeid(CZoruIntEditBoxWithSpinControl)},
      {40, "CZoruPinEditBox", &typeid(CZoruPinEditBox)},
  };
  return rows;
}

// The digits and the minus sign are ASCII, so copying them char by char gives correct UTF-16; -1
// becomes the two characters of "-1".
std::u16string Number(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Widens char by char, which is right only for ASCII text such as the class names.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Asks the name, the built flag and the creation for the same code, so a row that is right in one
// of them and wrong in another is caught.
TEST(CZoruWidgetFactoryTest, EveryCodeOfTheTableMakesItsClass) {
  CZoruWidgetFactory factory;
  for (const CodeRow& row : Codes()) {
    // The row's std::string makes this a comparison of text and not of addresses.
    EXPECT_EQ(CZoruWidgetFactory::ClassNameOf(row.code), row.className) << row.code;
    EXPECT_EQ(CZoruWidgetFactory::IsBuilt(row.code), row.made != nullptr) << row.code;
    std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record({1000, 1001, 4114, row.code});
    std::unique_ptr<CZoruWidget> widget = factory.CreateWidget(*record);
    // A row without a type expects null and a log entry with the class name. The loop then goes
    // on, since there is no widget to examine.
    if (row.made == nullptr) {
      EXPECT_EQ(widget, nullptr) << row.code;
      EXPECT_TRUE(widgettest::Logged(
          u"CZoruWidgetFactory::CreateWidget",
          u"CtrlType " + Number(row.code) + u" of control 1000: " + Wide(row.className) + u" is not"))
          << row.code;
      continue;
    }
    ASSERT_NE(widget, nullptr) << row.code;
    // Applied to a reference of a polymorphic type, typeid gives the class of the object itself
    // and not CZoruWidget.
    const CZoruWidget& made = *widget;
    // The comparison is exact: a class derived from the expected one would fail here, while a
    // dynamic_cast would let it pass.
    EXPECT_EQ(std::type_index(typeid(made)), std::type_index(*row.made)) << row.code;
    EXPECT_EQ(widget->GetCtrlType(), row.code);
    EXPECT_EQ(widget->GetFeatureID(), 4114);
  }
}

// The codes are the gaps between the known ones, the values just outside the range (1 and 41) and
// some far from it.
TEST(CZoruWidgetFactoryTest, EveryOtherCodeMakesNoWidget) {
  std::set<int> known;
  for (const CodeRow& row : Codes()) known.insert(row.code);
  CZoruWidgetFactory factory;
  for (int code : {-1, 0, 1, 3, 8, 9, 10, 14, 24, 25, 29, 30, 31, 32, 41, 701, 705, 714}) {
    // Guards the list itself: once a code gets a row in Codes(), the test stops here and the code
    // has to be taken off this list.
    ASSERT_EQ(known.count(code), 0u);
    std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record({1000, 1001, 4114, code});
    EXPECT_EQ(factory.CreateWidget(*record), nullptr) << code;
    // The wording differs from that for a known but unavailable class, so the log shows which of
    // the two cases occurred.
    EXPECT_TRUE(widgettest::Logged(u"CZoruWidgetFactory::CreateWidget",
                                   u"CtrlType " + Number(code) + u" of control 1000 makes no widget"))
        << code;
    // Wrapped in std::string because comparing two char pointers would compare addresses.
    EXPECT_EQ(std::string(CZoruWidgetFactory::ClassNameOf(code)), "") << code;
  }
}

// One record is made into three widgets by changing only its type, which shows how each class
// reads the same fields differently.
TEST(CZoruWidgetFactoryTest, ReadsTheRecordsImagesAndEndControl) {
  CZoruWidgetFactory factory;
  widgettest::WidgetRow row{1000, 1001, 4326, 4};
  row.bitmapId = 129;
  row.iconId = 248;
  row.endControl = 2;
  std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record(row);
  auto button = factory.CreateWidget(*record);
  // The cast yields null if the factory made another class, so the ASSERT after it protects the
  // reads that follow.
  auto* ownerDrawn = dynamic_cast<CZoruOwnerdrawnButton*>(button.get());
  ASSERT_NE(ownerDrawn, nullptr);
  EXPECT_EQ(ownerDrawn->BitmapID(), 129);
  EXPECT_EQ(ownerDrawn->IconID(), 248);
  EXPECT_EQ(ownerDrawn->GetEndControl(), 2);
  // A radio group stands under its group's id.
  record->m_CtrlType = 6;
  auto radio = factory.CreateWidget(*record);
  // The record's control id is 1000 and its group id 1001; a radio takes the group id as its own.
  EXPECT_EQ(radio->GetControlID(), 1001);
  // A static has no companion.
  record->m_CtrlType = 19;
  auto text = factory.CreateWidget(*record);
  // The record still carries group id 1001, yet the static reports 0.
  EXPECT_EQ(static_cast<CZoruStaticControl*>(text.get())->GetGroupID(), 0);
}

// Covers the three containers with a kind of their own and three others (9, 2 and 18), which must
// all come out as pages.
TEST(CZoruWidgetFactoryTest, TheContainerFixesTheGroupsKindAndFlags) {
  struct Case {
    LONG container;
    int kind, flags;
  } cases[] = {{1, 2, 2}, {11, 11, 3}, {12, 12, 4}, {9, 7, 7}, {2, 7, 7}, {18, 7, 7}};
  CZoruWidgetFactory factory;
  for (const Case& c : cases) {
    CZoruWindowInfo window;
    window.m_ContainerID = c.container;
    window.m_WindowID = 101;
    window.m_WindowStringID = 9765;
    window.m_WindowHelp = 30101;
    // A named string is needed because the record takes a pointer to writable characters. It must
    // live at least until the group has been made from the record.
    std::u16string name = u"Paper";
    window.m_WindowName = name.data();
    auto group = factory.CreateWidgetGroup(window);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Kind(), c.kind) << c.container;
    EXPECT_EQ(group->KindFlags(), c.flags) << c.container;
    EXPECT_EQ(group->WindowID(), 101);
    EXPECT_EQ(group->Help(), 30101);
    EXPECT_EQ(group->TitleStringID(), 9765);
    EXPECT_EQ(group->Name(), u"Paper");
    // The tree-view containers' groups describe the tree-view page.
    const CZoruWidgetGroup& made = *group;
    const bool tree = c.container == 11 || c.container == 12;
    // Kind and class are checked separately, since a plain group could carry a tree kind and still
    // pass the checks above.
    EXPECT_EQ(std::type_index(typeid(made)),
              std::type_index(tree ? typeid(CZoruCPSUITreeViewGroup) : typeid(CZoruWidgetGroup)))
        << c.container;
  }
}

}  // namespace
