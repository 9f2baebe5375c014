// Widget-type codes (the CtrlType of a widget row) that the presentation library's code tells apart.
#pragma once

namespace WidgetType {
// The codes have gaps, such as 8 to 10 and 29 to 32, and related types lie apart (ComboBox 7,
// ComboBoxOwnerDrawn 23), so compare with the names and not with ranges.
constexpr int CheckBox = 2;
constexpr int OwnerdrawnButton = 4;
constexpr int Button = 5;
// In the tests' AddPage, rows of this type with the same feature share one widget, and each adds a
// button to it.
constexpr int RadioButton = 6;
constexpr int ComboBox = 7;
constexpr int EditBox = 11;
constexpr int IntEditBox = 12;
constexpr int ListBox = 13;
constexpr int ScrollBar = 15;
constexpr int SpinControl = 16;
constexpr int ImageStaticControl = 17;
constexpr int OwnerDrawnStaticControl = 18;
constexpr int StaticControl = 19;
constexpr int ComboBoxLabelField = 20;
constexpr int DynamicTrackBar = 21;
constexpr int OwnerDrawnListBox = 22;
constexpr int ComboBoxOwnerDrawn = 23;
constexpr int ImageButton = 26;
constexpr int CPSUITreeView = 27;
constexpr int TreeViewCtrl = 28;
constexpr int ButtonWithDynamicScrollWindow = 33;
constexpr int StaticOwnerDrawnControlWithHyperLink = 34;
constexpr int TrackBar = 35;
constexpr int CPSUITreeViewDevice = 36;
constexpr int ButtonWithHyperLink = 37;
constexpr int OwnerDrawnDynamicListBox = 38;
constexpr int IntEditBoxWithSpinControl = 39;
constexpr int PinEditBox = 40;
}  // namespace WidgetType
