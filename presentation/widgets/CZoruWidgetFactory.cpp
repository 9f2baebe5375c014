/*
 * Turns the numeric codes of window and widget records into objects. Widgets go through one
 * constant table that pairs each code with a class name and a function that makes the class;
 * creation and the two static queries share the same lookup, so they cannot disagree about a code.
 * Groups do not use the table: the container code is first mapped to a group kind, and the kind
 * then decides the class. The factory holds no state, so calls may come in any order, and the
 * caller owns what it gets. A widget code that cannot be served yields null and a warning in the
 * log, whereas a window record always yields a group.
 */
#include "presentation/widgets/CZoruWidgetFactory.h"

#include "common/diagnostics/ZLog.h"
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
#include "presentation/widgets/CZoruIntEditBox.h"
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
#include "presentation/widgets/WidgetTypes.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"
#include "uiplugin/contract/CZoruWindowInfo.h"

namespace {

// Container codes with a group kind of their own; every other value falls back to a page.
constexpr LONG kDialogContainer = 1;
constexpr LONG kDocumentTreeContainer = 11;
constexpr LONG kDeviceTreeContainer = 12;

// One row of the table. A row may name a class without being able to make it, which lets the log
// tell a known but unavailable class from an unknown code.
struct WidgetClass {
  int code;
  const char* name;
  std::unique_ptr<CZoruWidget> (*make)(CZoruWidgetInfo& info);  // null: not built yet
};

// Gives every widget class a maker of the same signature, so that plain function pointers can
// stand in a constexpr table. The class must be constructible from the record.
template <typename Widget>
std::unique_ptr<CZoruWidget> Make(CZoruWidgetInfo& info) {
  return std::make_unique<Widget>(info);
}

// A new widget type needs a row here, or its controls are skipped with a warning. Codes must be
// unique, because the first match wins. Class names need not be: CPSUITreeView and
// CPSUITreeViewDevice both make CZoruCPSUITreeView, so a name does not lead back to one code.
constexpr WidgetClass kClasses[] = {
    {WidgetType::CheckBox, "CZoruCheckBox", Make<CZoruCheckBox>},
    {WidgetType::OwnerdrawnButton, "CZoruOwnerdrawnButton", Make<CZoruOwnerdrawnButton>},
    {WidgetType::Button, "CZoruButton", Make<CZoruButton>},
    {WidgetType::RadioButton, "CZoruRadioButton", Make<CZoruRadioButton>},
    {WidgetType::ComboBox, "CZoruComboBox", Make<CZoruComboBox>},
    {WidgetType::EditBox, "CZoruEditBox", Make<CZoruEditBox>},
    {WidgetType::IntEditBox, "CZoruIntEditBox", Make<CZoruIntEditBox>},
    {WidgetType::ListBox, "CZoruListBox", Make<CZoruListBox>},
    {WidgetType::ScrollBar, "CZoruScrollBar", Make<CZoruScrollBar>},
    {WidgetType::SpinControl, "CZoruSpinControl", Make<CZoruSpinControl>},
    {WidgetType::ImageStaticControl, "CZoruImageStaticControl", Make<CZoruImageStaticControl>},
    {WidgetType::OwnerDrawnStaticControl, "CZoruOwnerDrawnStaticControl", Make<CZoruOwnerDrawnStaticControl>},
    {WidgetType::StaticControl, "CZoruStaticControl", Make<CZoruStaticControl>},
    {WidgetType::ComboBoxLabelField, "CZoruComboBoxLabelField", Make<CZoruComboBoxLabelField>},
    {WidgetType::DynamicTrackBar, "CZoruDynamicTrackBar", Make<CZoruDynamicTrackBar>},
    {WidgetType::OwnerDrawnListBox, "CZoruOwnerDrawnListBox", Make<CZoruOwnerDrawnListBox>},
    {WidgetType::ComboBoxOwnerDrawn, "CZoruComboBoxOwnerDrawn", Make<CZoruComboBoxOwnerDrawn>},
    {WidgetType::ImageButton, "CZoruImageButton", Make<CZoruImageButton>},
    {WidgetType::CPSUITreeView, "CZoruCPSUITreeView", Make<CZoruCPSUITreeView>},
    {WidgetType::TreeViewCtrl, "CZoruTreeViewCtrl", Make<CZoruTreeViewCtrl>},
    {WidgetType::ButtonWithDynamicScrollWindow, "CZoruButtonWithDynamicScrollWindow",
     Make<CZoruButtonWithDynamicScrollWindow>},
    {WidgetType::StaticOwnerDrawnControlWithHyperLink, "CZoruStaticOwnerDrawnControlWithHyperLink",
     Make<CZoruStaticOwnerDrawnControlWithHyperLink>},
    {WidgetType::TrackBar, "CZoruTrackBar", Make<CZoruTrackBar>},
    {WidgetType::CPSUITreeViewDevice, "CZoruCPSUITreeView", Make<CZoruCPSUITreeView>},
    {WidgetType::ButtonWithHyperLink, "CZoruButtonWithHyperLink", Make<CZoruButtonWithHyperLink>},
    {WidgetType::OwnerDrawnDynamicListBox, "CZoruOwnerDrawnDynamicListBox", Make<CZoruOwnerDrawnDynamicListBox>},
    {WidgetType::IntEditBoxWithSpinControl, "CZoruIntEditBoxWithSpinControl", Make<CZoruIntEditBoxWithSpinControl>},
    {WidgetType::PinEditBox, "CZoruPinEditBox", Make<CZoruPinEditBox>},
};

// The result points into the constant table, so it stays valid for the whole run and is not to be
// freed. Null means that no row has the code.
const WidgetClass* ClassOf(int code) {
  for (const WidgetClass& each : kClasses) {
    if (each.code == code) return &each;
  }
  return nullptr;
}

}  // namespace

// Answers with an empty string, not null, for an unknown code, so the result can be used as text
// without a check.
const char* CZoruWidgetFactory::ClassNameOf(int code) {
  const WidgetClass* found = ClassOf(code);
  return found != nullptr ? found->name : "";
}

// False both for an unknown code and for a row without a maker; ClassNameOf tells the two apart.
bool CZoruWidgetFactory::IsBuilt(int code) {
  const WidgetClass* found = ClassOf(code);
  return found != nullptr && found->make != nullptr;
}

// Container 1 gives Dialog, 11 DocumentTree and 12 DeviceTree. Any other value, 9 for example,
// keeps the Page kind set at the start, so no container is refused.
std::unique_ptr<CZoruWidgetGroup> CZoruWidgetFactory::CreateWidgetGroup(CZoruWindowInfo& window) {
  int kind = GroupKind::Page;
  if (window.m_ContainerID == kDialogContainer) {
    kind = GroupKind::Dialog;
  } else if (window.m_ContainerID == kDocumentTreeContainer) {
    kind = GroupKind::DocumentTree;
  } else if (window.m_ContainerID == kDeviceTreeContainer) {
    kind = GroupKind::DeviceTree;
  }
  // Both tree kinds share one class and differ only in the kind passed on. Dialogs and pages
  // likewise share the plain group class below.
  if (kind == GroupKind::DocumentTree || kind == GroupKind::DeviceTree) {
    return std::make_unique<CZoruCPSUITreeViewGroup>(window.m_WindowID, window.m_WindowHelp, kind,
                                                     window.m_WindowStringID, window.m_WindowName);
  }
  return std::make_unique<CZoruWidgetGroup>(window.m_WindowID, window.m_WindowHelp, kind, window.m_WindowStringID,
                                            window.m_WindowName);
}

// The record's type alone picks the class; the control id serves only for the log text here.
// Callers must expect null and leave such a control out.
std::unique_ptr<CZoruWidget> CZoruWidgetFactory::CreateWidget(CZoruWidgetInfo& widget) {
  const int code = widget.GetCtrlType();
  const WidgetClass* found = ClassOf(code);
  // This check has to come first, since the next one reads the row that was found.
  if (found == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruWidgetFactory::CreateWidget", __LINE__,
                u"CtrlType %d of control %d makes no widget", code, static_cast<int>(widget.GetControlID()));
    return nullptr;
  }
  // The class name is a narrow string inside a UTF-16 format, hence %S and not %s.
  if (found->make == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruWidgetFactory::CreateWidget", __LINE__,
                u"CtrlType %d of control %d: %S is not available, control skipped", code,
                static_cast<int>(widget.GetControlID()), found->name);
    return nullptr;
  }
  return found->make(widget);
}
