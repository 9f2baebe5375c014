// The list of messages about the current settings (widget type 33): when its page is initialised
// the template's placeholder control gives way to a scrolling message window, which shows one
// message per option of the feature (the last option first) and reports a click on a link entry
// as the widget's value (the entry's 1-based number).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "presentation/widgets/CDynamicWnd.h"
#include "presentation/widgets/CZoruWidget.h"

class CZoruButtonWithDynamicScrollWindow : public CZoruWidget {
 public:
  struct MessageRecord {
    int optionId;
    std::u16string text;
    int iconKind;  // 1 warning, else error
    int type;      // 2 link, 0 plain
  };

  explicit CZoruButtonWithDynamicScrollWindow(CZoruWidgetInfo& info);
  ~CZoruButtonWithDynamicScrollWindow() override;

  // Only a user's click (flag 1) counts: stored and told, even when the number is the one held.
  void SetValue(int value, DWORD flags, LONG_PTR extra) override;
  void SetState(int state) override;
  void UpdateValue() override {}
  void UpdateState() override;
  // Puts the message window over the placeholder control (once) and shows the messages.
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int, HWND, int, LONG_PTR) override { return 1; }
  void OnContextHelp() override;

  // An empty text is ignored; the record goes in front of the others. The bitmap is not used.
  void AddItem(int optionId, LPCWSTR text, int bitmapId, int iconKind, int linkFlag);
  void ClearItems();
  // The message window shows the records again.
  void RefreshList();

  const std::vector<MessageRecord>& Records() const { return m_records; }
  CDynamicWnd* MessageWindow() const { return m_messageWindow.get(); }

 private:
  static constexpr size_t kMessageChars = 1024;

  std::unique_ptr<CDynamicWnd> m_messageWindow;
  std::vector<MessageRecord> m_records;
};
