/*
 * Runs the layout manager against a sample data file and compares what its callbacks receive with
 * expected tables. Enumerate starts a nested chain: EnumContainer calls OnContainer, which calls
 * EnumWindows, whose OnWindow calls EnumWidgets, whose OnWidget notes the features. The callbacks
 * share one Layout, whose address travels as the user value. SetUp has to open the data file
 * before an enumeration can find windows or widgets.
 */
#include "uiplugin/layout/CDBCLayOutTicketManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataFileTestSupport.h"
#include "TemporaryRoot.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/contract/CZoruContainerInfo.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"
#include "uiplugin/contract/CZoruWindowInfo.h"

namespace {

// What the enumeration of one container handed out.
struct Layout {
  // Lets a callback, a plain function without captures, start the enumeration one level down.
  CDBCLayOutTicketManager* manager = nullptr;
  BOOL skip = FALSE;
  // Set by OnContainer before the windows are enumerated, so that OnWindow can compare each record
  // with it.
  LONG containerId = 0;
  // In row order; during the nested enumeration the last entry is the window whose widgets are
  // arriving.
  std::vector<LONG> windows;
  std::map<LONG, std::u16string> windowNames;
  std::map<LONG, std::vector<LONG>> widgetFeatures;  // window -> features of its widgets
  std::vector<LONG> ranges;                          // min, max, step of every ranged widget
};

DWORD OnWidget(void* record, LONG_PTR user) {
  auto& layout = *reinterpret_cast<Layout*>(user);
  auto& widget = *static_cast<CZoruWidgetInfo*>(record);
  // back() needs a window already pushed, so this callback works only beneath OnWindow.
  layout.widgetFeatures[layout.windows.back()].push_back(widget.GetFeatureID());
  // A maximum of 0 counts as no range, and such a widget adds nothing to ranges.
  if (widget.m_pProperties->m_MaxValue != 0) {
    layout.ranges.insert(layout.ranges.end(), {widget.m_pProperties->m_MinValue, widget.m_pProperties->m_MaxValue,
                                               widget.m_pProperties->m_IncrementFactor});
  }
  EXPECT_EQ(widget.m_pDefaults->m_CtrlState, 3);
  return 0;
}

DWORD OnWindow(void* record, LONG_PTR user) {
  auto& layout = *reinterpret_cast<Layout*>(user);
  auto& window = *static_cast<CZoruWindowInfo*>(record);
  EXPECT_EQ(window.m_ContainerID, layout.containerId);
  // Has to come before EnumWidgets below, because OnWidget files its features under the last
  // window.
  layout.windows.push_back(window.m_WindowID);
  // The name is copied because the record ends with the callback; a null pointer cannot initialize
  // a string, so it gets a visible substitute.
  layout.windowNames[window.m_WindowID] = window.m_WindowName != nullptr ? window.m_WindowName : u"(null)";
  // The bare subscript creates an empty list, so a window without widgets still shows up in the
  // comparison.
  layout.widgetFeatures[window.m_WindowID];
  EXPECT_EQ(layout.manager->EnumWidgets(0, static_cast<DWORD>(window.m_WindowID), &OnWidget, user), 0u);
  return 0;
}

DWORD OnContainer(void* record, LONG_PTR user) {
  auto& layout = *reinterpret_cast<Layout*>(user);
  layout.containerId = static_cast<CZoruContainerInfo*>(record)->m_ContainerID;
  // The result travels back through EnumContainer, so the check in Enumerate also covers a failed
  // window enumeration.
  return layout.manager->EnumWindows(static_cast<DWORD>(layout.containerId), &OnWindow, user, layout.skip);
}

class LayoutTicketManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::testing::UseTemporaryRootForProcess();
    const std::string path = OCEL_PRODUCT_ZDF;
    // A fatal failure here keeps the test body from running without an open data file.
    ASSERT_EQ(manager.SetTicket(datafiletest::Wide(path).c_str()), 0u);
  }
  void TearDown() override { Database::RemoveAndCloseConnection(); }

  // The callbacks use the address of the local Layout only while EnumContainer runs; the caller
  // gets the finished record by value.
  Layout Enumerate(const std::u16string& container, BOOL skip) {
    Layout layout;
    layout.manager = &manager;
    layout.skip = skip;
    EXPECT_EQ(manager.EnumContainer(container.c_str(), &OnContainer, reinterpret_cast<LONG_PTR>(&layout)), 0u);
    return layout;
  }

  CDBCLayOutTicketManager manager;
};

TEST_F(LayoutTicketManagerTest, FrameKindsAndContainerIdsOfTheFixedTable) {
  struct Case {
    std::u16string name;
    DWORD frameKind;
    LONG containerId;
  };
  const std::vector<Case> cases = {{u"DocPropSheet", 1, 2},       {u"CPSUIDevTreeView", 7, 12},
                                   {u"InfoMessage", 2, 21},       {u"PaperSizeTreeView", 2, 13},
                                   {u"Margin/LayoutPopUp", 2, 9}, {u"Feature unavailable", 2, 18}};
  for (const Case& c : cases) {
    // 99 is no frame kind of the table, so an output left unwritten is noticed.
    DWORD kind = 99;
    EXPECT_EQ(manager.GetFrameTypefromContainerName(c.name.c_str(), &kind), 0u);
    EXPECT_EQ(kind, c.frameKind);
    LONG id = 0;
    EXPECT_EQ(manager.EnumContainer(
                  c.name.c_str(),
                  [](void* record, LONG_PTR user) -> DWORD {
                    *reinterpret_cast<LONG*>(user) = static_cast<CZoruContainerInfo*>(record)->m_ContainerID;
                    // A nonzero result shows that EnumContainer hands back the callback's own
                    // value rather than a fixed success.
                    return 7;
                  },
                  reinterpret_cast<LONG_PTR>(&id)),
              7u);
    EXPECT_EQ(id, c.containerId);
  }
  DWORD kind = 99;
  // Names match byte for byte, so a difference in case alone makes the name unknown.
  EXPECT_EQ(manager.GetFrameTypefromContainerName(u"docpropsheet", &kind), ZORU_FAILURE);
  EXPECT_EQ(kind, 99u);
  // With a user value of 0 OnContainer would write through a null pointer, so the refusal must
  // come before the callback.
  EXPECT_EQ(manager.EnumContainer(u"docpropsheet", &OnContainer, 0), ZORU_FAILURE);
  DWORD index = 0;
  EXPECT_EQ(CDBCLayOutTicketManager::FindContainerIndex("InfoMessage", &index), 0u);
  // The row index, not the container id: InfoMessage is the last of 20 rows, hence 19, while its
  // id is 21.
  EXPECT_EQ(index, 19u);
}

TEST_F(LayoutTicketManagerTest, WindowsAndWidgetsOfEveryContainerOfTheSampleModel) {
  struct Case {
    std::u16string container;
    std::map<LONG, std::vector<LONG>> widgetFeatures;
  };
  // Order and repeats count: window 101 lists 4211 twice because two of its widgets carry that
  // feature.
  const std::vector<Case> cases = {
      {u"DocPropSheet",
       {{101, {4328, 6387, 6388, 4114, 6150, 4116, 4117, 4314, 4115, 4123,
               4223, 4119, 6603, 4272, 4185, 6002, 4211, 4211, 4327, 4327}},
        {102, {4136, 4138, 4205, 4205, 4331, 4331, 5944, 5944, 4361, 4278, 4263}},
        {103, {4118, 4118, 4311, 4197, 4218, 4120, 4131, 4131, 4326, 4326,
               4220, 4280, 4280, 4235, 4235, 4236, 4226, 4229, 4229, 4162}},
        {104, {6054, 4295, 4295, 5941, 5941, 6610, 6612}},
        {163, {6054, 6055, 6055, 6056, 6056}}}},
      {u"CPSUITreeView", {{110, {4114, 4116, 4115, 4118}}}},
      {u"DevicePropSheet", {{120, {4175, 6089}}, {123, {6610, 6610, 6611, 6611, 6612, 6612, 6613, 6613, 6615, 6615}}}},
      {u"CPSUIDevTreeView", {{121, {4175, 6089}}}},
      {u"Feature unavailable", {{216, {6531, 6532, 6533, 6534, 6535, 6536, 6537, 6538, 6551, 6552}}}},
      {u"InfoMessage", {{217, {6132, 6551}}}},
      {u"QuicksetSavePopUp", {{258, {6389, 6389, 6390, 6389}}}},
      {u"CustomPaper",
       {{259, {6012, 6012, 4356, 4356, 6017, 6017, 6015, 6018, 6018, 6016, 6014, 6013, 6020, 6022, 6021}}}},
      {u"AdvancedColorBalanceAdjustments",
       {{188, {4166, 4166, 4166, 4166, 4169, 4169, 4169, 4170, 4170, 4170, 4171, 4171, 4171, 6551, 6551,
               4285, 6329, 6329, 6328, 6328, 4286, 4287, 4288, 6421, 6420, 6422, 6423, 6425, 6424, 6426,
               6427, 6429, 6428, 6430, 6431, 4286, 4286, 4287, 4287, 4288, 4288, 4285, 4285, 4203, 4283}}}},
  };
  for (const Case& c : cases) {
    const Layout layout = Enumerate(c.container, FALSE);
    EXPECT_EQ(layout.widgetFeatures, c.widgetFeatures) << std::string(c.container.begin(), c.container.end());
  }
  const Layout document = Enumerate(u"DocPropSheet", FALSE);
  // The map above sorts by window id, so the order of the rows needs this separate check.
  EXPECT_EQ(document.windows, (std::vector<LONG>{101, 102, 103, 104, 163}));
  EXPECT_EQ(document.windowNames.at(103), u"Layout");
  // Three ranges of minimum, maximum and step: 1 to 4, 25 to 1000 and 1 to 999, each by 1.
  EXPECT_EQ(document.ranges, (std::vector<LONG>{1, 4, 1, 25, 1000, 1, 1, 999, 1}));
}

TEST_F(LayoutTicketManagerTest, KnownDriverFamiliesSkipWindow123) {
  const Layout all = Enumerate(u"DevicePropSheet", FALSE);
  EXPECT_EQ(all.windows, (std::vector<LONG>{120, 123}));
  EXPECT_EQ(all.windowNames.at(123), u"(null)");  // a NULL name reaches the callback as null
  const Layout known = Enumerate(u"DevicePropSheet", TRUE);
  EXPECT_EQ(known.windows, (std::vector<LONG>{120}));
}

TEST_F(LayoutTicketManagerTest, WidgetsAreFoundByWindowAloneAndTheCallbackIsOptional) {
  std::vector<LONG> features;
  auto collect = [](void* record, LONG_PTR user) -> DWORD {
    reinterpret_cast<std::vector<LONG>*>(user)->push_back(static_cast<CZoruWidgetInfo*>(record)->m_FeatureID);
    return 0;
  };
  // Container 999 is not in the fixed table, yet window 121 still yields its widgets.
  EXPECT_EQ(manager.EnumWidgets(999, 121, collect, reinterpret_cast<LONG_PTR>(&features)), 0u);
  EXPECT_EQ(features, (std::vector<LONG>{4175, 6089}));
  // An unknown window succeeds without a callback, so the list keeps the two features from the
  // call before.
  EXPECT_EQ(manager.EnumWidgets(2, 5555, collect, reinterpret_cast<LONG_PTR>(&features)), 0u);
  EXPECT_EQ(features.size(), 2u);
  EXPECT_EQ(manager.EnumWindows(2, nullptr, 0, FALSE), 0u);
  EXPECT_EQ(manager.EnumWidgets(2, 101, nullptr, 0), 0u);
}

}  // namespace
