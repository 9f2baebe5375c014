// One page or dialog: its widgets by dialog control id, the page record for the property sheet,
// the binding to its dialog window, and the dispatch of the window's messages to the widgets. The
// group does not own its widgets (the widget controller does).
#pragma once

#include <windows.h>
#include <winuser.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "prsht.h"

class CZoruWidget;
struct _COMPROPSHEETUI;
class IZoruWidgetOwner;

// Kinds of group the factory makes, and the flags of a kind (its low three bits).
namespace GroupKind {
constexpr int Dialog = 2;  // ContainerID 1: a dialog with the context-help button
constexpr int Page = 7;    // any other container
constexpr int DocumentTree = 11;
constexpr int DeviceTree = 12;
}  // namespace GroupKind

namespace GroupFlag {
constexpr int SheetPage = 1;    // counted by the sheet frame as a property-sheet page
constexpr int ContextHelp = 2;  // without SheetPage: the dialog gets WS_EX_CONTEXTHELP
constexpr int Bound = 0x40;     // bound to its window
}  // namespace GroupFlag

class CZoruWidgetGroup {
 public:
  CZoruWidgetGroup(int windowId, int windowHelp, int kind, int titleStringId, LPCWSTR name);
  virtual void FillComPropSheet(_COMPROPSHEETUI* record) {}  // the tree-view group fills its tree page here
  virtual ~CZoruWidgetGroup() = default;
  CZoruWidgetGroup(const CZoruWidgetGroup&) = delete;
  CZoruWidgetGroup& operator=(const CZoruWidgetGroup&) = delete;

  // Registers the widget under its control id (a later one replaces the entry) and gives it the
  // group's owner and the group as its page. Null is ignored.
  CZoruWidgetGroup* AddWidget(CZoruWidget* widget);
  // Fills the page record from the group's template; the title buffer is LocalAlloc'ed and
  // belongs to the caller.
  void FillPropSheetPage(PROPSHEETPAGEW* page, HMODULE resources);
  void AttachWindow(HWND window);
  // Hides and disables the controls of the window's template that no widget uses, so that no
  // placeholder is seen; the frames do it once the window is bound.
  void HideUnusedControls();
  // The dialog procedure's answer to a message of the group's window.
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, int unused, HWND dialog);
  [[nodiscard]] BOOL ProcessNotificationMessage(int controlId, int code, int unused);
  [[nodiscard]] BOOL OnNotify(int controlId, const NMHDR* header, int endKind);
  void OnScroll(HWND scrollBar, int request, int position);
  // The help id of the control at a window (or at a point of the group's client area); 0 when none.
  int GetHelpIDAtWindow(HWND window, const POINT* point);
  int RevertAll();
  // The EndControl of the widget whose control id is the whole command word; 0 when none.
  int GetEndControlOf(WPARAM command);

  void SetOwner(IZoruWidgetOwner* owner) { m_owner = owner; }
  IZoruWidgetOwner* Owner() const { return m_owner; }
  int Kind() const { return m_kind; }
  int KindFlags() const { return m_kindFlags; }
  int WindowID() const { return m_windowId; }
  int Help() const { return m_help; }
  int TitleStringID() const { return m_titleStringId; }
  const std::u16string& Name() const { return m_name; }
  HWND Window() const { return m_window; }
  // The height of an owner-drawn list's rows. The rows are measured while the template's controls
  // are made, before the window is bound to its group, so the frames answer it without one.
  static INT_PTR MeasureItem(MEASUREITEMSTRUCT* item);
  // The widget registered under a control id; null when none.
  CZoruWidget* WidgetOf(int controlId) const;
  const std::list<CZoruWidget*>& Widgets() const { return m_widgetList; }

 private:
  // The widget whose control (or radio option button) has the id, and the help id it gives.
  int HelpIdOfControl(int controlId);
  // Shows the help for a control of the group: 1 when shown, else 0.
  INT_PTR ShowHelpFor(HWND window, int controlId);
  INT_PTR OnListBoxColour(HDC dc, HWND listBox);
  void OnControlDoubleClick(LPARAM clientPoint);

  int m_kindFlags;
  int m_kind;
  std::map<int, CZoruWidget*> m_widgets;
  std::list<CZoruWidget*> m_widgetList;
  int m_help;
  int m_windowId;
  int m_titleStringId;
  std::u16string m_name;
  HWND m_window = nullptr;
  std::vector<HWND> m_templateControls;  // the window's children when it was bound
  IZoruWidgetOwner* m_owner = nullptr;
};
