// The tree of a paper pop-up (widget code 28): fills the dialog's tree-view control from the
// tree-view options the feature keeps in the snapshot (headings above 19000, options 1 to 19000),
// finds the option the user picked and commits it to the pop-up's UI feature when the dialog's
// command is processed (paper size 4114 through 6418, media type 4116 through 6419).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <list>
#include <map>
#include <string>

#include "presentation/widgets/CZoruWidget.h"
#include "uiplugin/model/TreeViewFeatureInfo.h"

class CZoruTreeViewCtrl : public CZoruWidget {
 public:
  struct Entry {
    int id;
    std::u16string text;
  };
  using OptionMap = std::multimap<DWORD, _TREEVIEW_FEATURE_INFO>;

  explicit CZoruTreeViewCtrl(CZoruWidgetInfo& info);
  ~CZoruTreeViewCtrl() override;

  void SetLabelText(HWND dialog, LPCWSTR text) override {}
  void UpdateValue() override;
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
  int CommitSelection() override;
  virtual int ReservedTreeSlot() { return 0; }  // 43
  // Inserts a row into the tree and, for an option id, keeps {id, text} at the front of the list.
  virtual void AddItem(int optionId, LPCWSTR text, int level);  // 44
  virtual void ClearItems();                                    // 45

  // Reads the feature's tree-view options from the snapshot into the map, by GroupID.
  void LoadTreeViewOptions();
  // Adds a row for every loaded option that is shown, opening the headings after each; the tree
  // takes the focus after each when asked.
  void ShowOptions(bool focus);
  // Opens the last heading and heading 19001, and scrolls heading 19001 to the top.
  void ExpandAndScroll();
  const OptionMap& Options() const { return m_options; }
  int SelectedOption() const { return m_selectedOption; }
  HWND TreeControl() const;

 private:
  HTREEITEM InsertTreeItem(HWND tree, LPCWSTR text, int level);

  OptionMap m_options;
  HWND m_treeDialog = nullptr;
  std::list<Entry> m_entries;
  HTREEITEM m_lastHeading = nullptr;
  HTREEITEM m_heading19001 = nullptr;
  HTREEITEM m_lastInserted = nullptr;
  HTREEITEM m_lastLevel1 = nullptr;
  HTREEITEM m_lastLevel2 = nullptr;
  int m_selectedOption = 0;
};
