/*
 * Checks the widget record's code mapping, its getters and owned parts, and the starting values of
 * the window and container records.
 */
#include "uiplugin/contract/CZoruWidgetInfo.h"

#include <gtest/gtest.h>

#include "uiplugin/contract/CZoruContainerInfo.h"
#include "uiplugin/contract/CZoruWindowInfo.h"

namespace {

TEST(WidgetInfoTest, AlternativeCodesMapToWidgetTypes) {
  CZoruWidgetInfo widget;
  // Repeats the mapping table on purpose, so that a reordered or altered entry there fails here.
  const LONG types[] = {19, 7, 13, 2, 6, 5, 12, 21, 15, 29, 11, 30, 31, 22};
  for (LONG code = 701; code <= 714; ++code) EXPECT_EQ(widget.MapCtrlTypeCode(&code), types[code - 701]) << code;
  // 700 and 715 sit just outside either end of the range; 0 and -701 lie far below it.
  for (LONG code : {700, 715, 0, -701}) EXPECT_EQ(widget.MapCtrlTypeCode(&code), 41) << code;
  EXPECT_EQ(widget.MapCtrlTypeCode(nullptr), 41);
}

TEST(WidgetInfoTest, GettersReturnTheRowAndThePartsAreOwned) {
  CZoruWidgetInfo* widget = new CZoruWidgetInfo();
  // Apart from group and end control, which share 2, the values are distinct, so a getter that
  // reads another field fails its check.
  widget->m_ControlID = 1001;
  widget->m_GroupID = 2;
  widget->m_FeatureID = 4114;
  widget->m_CtrlStringID = 3455;
  widget->m_BitmapID = 5;
  widget->m_CtrlHelpID = 6;
  widget->m_CtrlType = 7;
  widget->m_IconID = 8;
  widget->m_LabelID = 9;
  widget->m_LevelID = 10;
  widget->m_EndControl = 2;
  EXPECT_EQ(widget->GetControlID(), 1001);
  EXPECT_EQ(widget->GetGroupID(), 2);
  EXPECT_EQ(widget->GetFeatureID(), 4114);
  EXPECT_EQ(widget->GetCtrlStringID(), 3455);
  EXPECT_EQ(widget->GetBitmapID(), 5);
  EXPECT_EQ(widget->GetCtrlHelpID(), 6);
  EXPECT_EQ(widget->GetCtrlType(), 7);
  EXPECT_EQ(widget->GetIconID(), 8);
  EXPECT_EQ(widget->GetLabelID(), 9);
  EXPECT_EQ(widget->GetLevelID(), 10);
  EXPECT_EQ(widget->GetEndControl(), 2);
  ASSERT_NE(widget->m_pDefaults, nullptr);
  ASSERT_NE(widget->m_pProperties, nullptr);
  widget->m_pProperties->m_MaxValue = 100;
  // No expectation follows: a leak or double deletion would show only as a crash or in a memory
  // checker's report.
  delete widget;  // deletes both parts
}

TEST(WidgetInfoTest, WindowAndContainerRecordsStartEmpty) {
  CZoruWindowInfo window;
  EXPECT_EQ(window.m_WindowName, nullptr);
  EXPECT_EQ(window.m_Reserved, 0);
  // The explicit constructor must replace the member's default of 0 with the given number.
  CZoruContainerInfo container(12);
  EXPECT_EQ(container.m_ContainerID, 12);
}

}  // namespace
