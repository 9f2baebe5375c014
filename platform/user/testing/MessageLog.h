// A named log of the messages a window (or every window) receives, for tests that compare
// sequences: "WM_SETFOCUS", "WM_COMMAND BN_CLICKED 1001", "WM_DRAWITEM 1002". Notification codes
// are named after the class of the control that sent them.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <set>
#include <string>
#include <vector>

namespace usertest {

// The platform's name of a message ("WM_0x1234" for one without).
std::string MessageName(UINT message);
// A delivered message as a log line.
std::string Describe(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class MessageLog {
 public:
  // Logs what `window` receives; a null window logs every window, each line led by the
  // window's label ("Button 1001: ").
  explicit MessageLog(HWND window = nullptr);
  ~MessageLog();
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  std::vector<std::string> Lines() const { return m_lines; }
  // Only the lines of these messages.
  std::vector<std::string> Lines(const std::set<UINT>& messages) const;
  void Clear();

 private:
  HWND m_window;
  int m_watcher;
  std::vector<std::string> m_lines;
  std::vector<UINT> m_messages;
};

// A window's label: its class and control id ("Button 1001"), or class and text.
std::string Label(HWND window);
// Wide text as ASCII for log lines ('?' for the rest).
std::string Narrow(const std::u16string& text);

}  // namespace usertest
