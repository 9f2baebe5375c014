// One item of the common property sheet's tree-view page (widget codes 27, a list of options, and
// 36, a number chosen with arrows): converts between the item's selection and the widget's value,
// marks the options a constraint marks, and opens the About dialog for the page's About button.
// On a dialog's combo box (not on the tree-view page) it offers the feature's options by text.
#pragma once

#include <windows.h>

#include <list>
#include <string>

#include "presentation/widgets/CZoruWidget.h"

class IZoruSnapShot;

class CZoruCPSUITreeView : public CZoruWidget {
 public:
  struct Entry {
    int id;
    std::u16string text;
  };

  explicit CZoruCPSUITreeView(CZoruWidgetInfo& info);
  ~CZoruCPSUITreeView() override;

  void SetValue(int value, DWORD flags, LONG_PTR extra) override;
  // The widget's level in the tree (the LevelID of its row).
  LONG_PTR GetCustomData() override { return m_level; }
  void UpdateValue() override;
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
  int OnCPSUICallback(_OPTITEM* item, WORD reason, _CPSUICBPARAM* parameters) override;
  // The text of the dialog's control, cut to the buffer and to 199 characters; its length.
  virtual int GetSelectedText(LPWSTR buffer, int chars);  // 43
  // Puts an option at the front of the list; a null text is ignored.
  virtual void AddItem(int optionId, LPCWSTR text);  // 44
  virtual void ClearItems();                         // 45

  // Sets the warning overlay on the item's options that a constraint marked (states 4 and 8), and
  // clears it on the others. The options the settings take away (hidden or disabled, states 3 and
  // 5) are not offered, as the pages' lists leave them out: only the papers and media, whose
  // full lists the pages open, offer those hidden for not being among the ones used last, never an
  // oversize twin, which is for applications. The current option stays.
  void MarkConstrainedOptions();
  _OPTITEM* CurrentItem() const { return m_item; }
  const std::list<Entry>& Options() const { return m_options; }

  // What opens the About dialog over the page for the widget (the About dialog belongs to the
  // library); without it the About button opens nothing.
  using AboutOpener = void (*)(HWND parent, CZoruWidget* widget);
  static void SetAboutOpener(AboutOpener opener);

 private:
  // Writes the value into the item's selection by the item's kind of choice.
  void WriteSelection(int value);
  void FillControl();
  // Whether the pages open the feature's full list (the papers and the media, whose lists show
  // the ones used last).
  static bool HasFullList(DWORD featureId);
  static bool IsOversizeTwin(IZoruSnapShot& snapshot, DWORD featureId, DWORD optionId);

  int m_listIndex = -1;
  int m_selectionChanging = 0;
  std::list<Entry> m_options;
  _OPTITEM* m_item = nullptr;
  int m_level;
};
