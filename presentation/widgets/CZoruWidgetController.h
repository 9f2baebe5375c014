// The widgets and groups of one presentation: the registries between dialog control ids, widgets
// and feature ids, the fill of a widget from the feature snapshot, the refresh from the snapshot's
// change journal, and the write-back of a widget's value as a selection.
#pragma once

#include <windows.h>

#include <list>
#include <map>
#include <memory>
#include <vector>

#include "presentation/widgets/CZoruWidget.h"
#include "presentation/widgets/CZoruWidgetGroup.h"

class IZoruSnapShot;

class CZoruWidgetController {
 public:
  // Mode 1: property sheets; 2: pop-ups (larger modes count as 2).
  explicit CZoruWidgetController(int mode);
  ~CZoruWidgetController();
  CZoruWidgetController(const CZoruWidgetController&) = delete;
  CZoruWidgetController& operator=(const CZoruWidgetController&) = delete;

  // 1, or 0 for no group. A later group of the same WindowID takes its place in the map; the one
  // it replaces stays alive (its widgets and the group list still point to it).
  int AddGroup(int windowId, std::unique_ptr<CZoruWidgetGroup> group);
  int AddWidgetToGroup(int windowId, CZoruWidget* widget);
  // 0, or ZORU_FAILURE for no widget or a key that is taken (the widget is then not kept).
  [[nodiscard]] DWORD AddWidget(int key, std::unique_ptr<CZoruWidget>& widget);
  int MapControlToFeature(int controlId, int featureId);
  [[nodiscard]] DWORD AssociateFeaturetoControl(int featureId, CZoruWidget* widget);
  // The widgets of a feature, the last associated first (an empty entry is made for a new feature).
  std::list<CZoruWidget*>& FindFeatureWidgets(int featureId);
  // What became of the widget, not a status: 1 filled, 0 no widget, ZORU_FAILURE an owner-drawn
  // button with fewer than two options, left empty; the page shows either way.
  DWORD FillWidgetFromSnapshot(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial);
  // 0: a selection the snapshot refuses shows when the controls are refreshed from it.
  DWORD WriteWidgetValue(CZoruWidget* widget, IZoruSnapShot* snapshot, DWORD flags);
  [[nodiscard]] DWORD UpdateControls(IZoruSnapShot* snapshot);
  // Every registered widget, in ascending key order, filled from the snapshot in the initial pass.
  void FillRegisteredWidgets(IZoruSnapShot* snapshot);
  // The sheet's changed state is reported for the first page that reports one: while no page is
  // kept, the page's window and its parent (the sheet) are kept.
  void KeepSheetWindows(HWND page);
  // Moves the keyboard focus to the feature's controls that are shown; a control without dialog or
  // on a page out of sight is passed over, so the focus is neither dropped nor hidden.
  void FocusFeatureControls(int featureId);
  // Every widget of a page read again from the snapshot (the initial pass) as the page is shown:
  // the keyboard focus stays where it is.
  void RefillGroup(CZoruWidgetGroup* group, IZoruSnapShot* snapshot);
  void FillTextEditBox(CZoruWidget* widget, int featureId, IZoruSnapShot* snapshot);
  void FillEditBox(CZoruWidget* widget, LPCWSTR text, int featureId, IZoruSnapShot* snapshot);

  int Mode() const { return m_mode; }
  HWND PageWindow() const { return m_pageWindow; }
  HWND SheetWindow() const { return m_sheetWindow; }
  // The widget registered under a key; null when none.
  CZoruWidget* WidgetOf(int key) const;
  // The feature a dialog control stands for; 0 when none.
  int FeatureOfControl(int controlId) const;
  CZoruWidgetGroup* GroupOf(int windowId) const;
  // Most recently added first.
  const std::list<CZoruWidgetGroup*>& Groups() const { return m_groupList; }

 private:
  struct FeatureWidgets {
    int featureId;
    std::list<CZoruWidget*> widgets;
  };

  void FillOwnerdrawnButton(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial, DWORD* status);
  // A static's text (and bitmap) from its feature's current option.
  void FillStaticFromOption(CZoruWidget* widget, IZoruSnapShot* snapshot, DWORD featureId);
  void FillLinkStatic(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial);
  void FillMessageList(CZoruWidget* widget, IZoruSnapShot* snapshot);
  // The option lists of the combo and list boxes (the initial pass), then their values.
  void FillComboBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial);
  void FillOwnerDrawnComboBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial);
  void FillListBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial);
  void FillOwnerDrawnListBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial);
  void FillDynamicListBox(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial);
  void FillTreeViewItem(CZoruWidget* widget, IZoruSnapShot* snapshot, int initial);
  // Fills a pop-up's tree from the feature's tree-view options.
  void FillTreeViewControl(CZoruWidget* widget);
  // Re-fills the widgets of every feature of the journal by its change bits; the features handled
  // are added to `handled` once each.
  void RefreshFromJournal(const std::map<DWORD, DWORD>& journal, IZoruSnapShot* snapshot, std::vector<DWORD>& handled);
  // Marks the page changed on the sheet before the first change is written.
  void MarkSheetChanged(CZoruWidget* widget, IZoruSnapShot* snapshot, DWORD optionId);

  std::map<int, std::unique_ptr<CZoruWidget>> m_controls;
  std::map<int, int> m_controlFeatures;
  std::map<int, std::unique_ptr<CZoruWidgetGroup>> m_groups;
  std::list<CZoruWidgetGroup*> m_groupList;
  std::vector<std::unique_ptr<CZoruWidgetGroup>> m_replacedGroups;
  std::vector<FeatureWidgets> m_featureTable;
  int m_mode;
  HWND m_pageWindow = nullptr;
  HWND m_sheetWindow = nullptr;
  bool m_updating = false;
  bool m_holdFocus = false;
  bool m_refreshAgain = false;
};
