// The common property sheet's tree-view page: the caller's items shown as a tree view, one row an
// item ("name: choice"), nested by their levels; the choices of the item picked in the tree in a
// combo box, or its number in an edit box; an About button. A change of choice marks the item
// changed once and calls the caller back, and the page re-reads the items the callback asks it to.
// Activation and Apply reach the caller as the sheet's notifications reach the page.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <compstui.h>

#include <memory>
#include <string>
#include <vector>

namespace standin {

class TreeViewPage {
 public:
  // Control ids of the page's children.
  static constexpr int TreeId = 0x7001;
  static constexpr int ChoicesId = 0x7002;
  static constexpr int NumberId = 0x7003;
  static constexpr int AboutId = 0x7004;

  // The page of a description under the sheet's window; null for a description without items or
  // callback record of the wrong size.
  static std::unique_ptr<TreeViewPage> Create(const COMPROPSHEETUI* description, HWND sheet);
  ~TreeViewPage();
  TreeViewPage(const TreeViewPage&) = delete;
  TreeViewPage& operator=(const TreeViewPage&) = delete;

  HWND Window() const { return m_window; }
  HWND Tree() const { return m_tree; }
  HWND Choices() const { return m_choices; }
  HWND Number() const { return m_number; }
  // The tab's title: the page record's tab name, else the caller's name.
  const std::u16string& Title() const { return m_title; }
  // The row of an item as the tree shows it: its name, and ": " and its choice when it has one.
  static std::u16string RowText(const OPTITEM& item);
  // The rows of the tree in order, indented by two spaces a level; hidden items are not there.
  std::vector<std::u16string> Rows() const;

 private:
  explicit TreeViewPage(const COMPROPSHEETUI& description);
  // The page's window with its controls, under the sheet's window, and the tree filled.
  void Build(HWND sheet);
  static LRESULT CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(const NMHDR* header);
  void OnCommand(int id, int code);
  // Calls the caller back for the item (index into the items) and does what it answers.
  LONG CallBack(WORD reason, int index, LONG oldSel);
  void Choose(int index, LONG sel);
  // Rebuilds the tree from the items, keeping the item picked.
  void Reload();
  void ShowChoicesOf(int index);
  OPTITEM* Item(int index) const;

  COMPROPSHEETUI m_description;
  std::u16string m_title;
  HWND m_window = nullptr;
  HWND m_tree = nullptr;
  HWND m_choices = nullptr;
  HWND m_number = nullptr;
  HWND m_about = nullptr;
  std::vector<HTREEITEM> m_rows;  // by item index; null for a hidden item
  int m_current = -1;
  // The choices the combo box lists, by their place in it: a hidden choice is not listed.
  std::vector<LONG> m_listed;
  bool m_loading = false;
};

}  // namespace standin
