/*
 * Turns delivered window messages into readable lines that tests can compare. A MessageLog
 * registers a watcher on construction; for each delivery that passes its window filter, the
 * watcher calls Describe(), which names the message and adds the arguments worth comparing, and
 * Label() leads the line when every window is logged. Lines and message numbers are stored in two
 * vectors that share an index, which is what lets the lines be filtered by message later. Values
 * without a known name are printed as numbers instead of being dropped.
 */
#include "MessageLog.h"

#include <commctrl.h>

#include <cstdio>
#include <map>

#include "standin/Windows.h"

namespace usertest {

namespace {

std::string ClassOf(HWND window) {
  // Holds 63 characters and the terminator; a longer class name is cut.
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return Narrow(name);
}

const std::map<UINT, std::string>& Names() {
  static const std::map<UINT, std::string> names = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_DRAWITEM, "WM_DRAWITEM"},
      {WM_MEASUREITEM, "WM_MEASUREITEM"},
      {WM_SETFONT, "WM_SETFONT"},
      {WM_GETFONT, "WM_GETFONT"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_NOTIFY, "WM_NOTIFY"},
      {WM_HELP, "WM_HELP"},
      {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
      {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_GETDLGCODE, "WM_GETDLGCODE"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_INITDIALOG, "WM_INITDIALOG"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_TIMER, "WM_TIMER"},
      {WM_HSCROLL, "WM_HSCROLL"},
      {WM_VSCROLL, "WM_VSCROLL"},
      {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
      {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
      {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
      {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
      {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
      {WM_CTLCOLORSCROLLBAR, "WM_CTLCOLORSCROLLBAR"},
      {WM_COMPAREITEM, "WM_COMPAREITEM"},
      {WM_NOTIFYFORMAT, "WM_NOTIFYFORMAT"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {BM_GETCHECK, "BM_GETCHECK"},
      {BM_SETCHECK, "BM_SETCHECK"},
      {BM_GETSTATE, "BM_GETSTATE"},
      {BM_SETSTATE, "BM_SETSTATE"},
      {BM_SETSTYLE, "BM_SETSTYLE"},
      {BM_CLICK, "BM_CLICK"},
      {BM_GETIMAGE, "BM_GETIMAGE"},
      {BM_SETIMAGE, "BM_SETIMAGE"},
      {EM_GETSEL, "EM_GETSEL"},
      {EM_SETSEL, "EM_SETSEL"},
      {EM_REPLACESEL, "EM_REPLACESEL"},
      {EM_LIMITTEXT, "EM_LIMITTEXT"},
      {STM_SETIMAGE, "STM_SETIMAGE"},
      {STM_GETIMAGE, "STM_GETIMAGE"},
  };
  return names;
}

// The class is part of the key because controls reuse the same numbers: code 4 is CBN_KILLFOCUS
// from a combo box but LBN_SETFOCUS from a list box. The class must match exactly, case included,
// so a control of any other class gets "code 4".
std::string NotificationName(HWND control, WORD code) {
  const std::string className = ClassOf(control);
  static const std::map<std::pair<std::string, WORD>, std::string> names = {
      {{"Button", BN_CLICKED}, "BN_CLICKED"},
      {{"Button", BN_DOUBLECLICKED}, "BN_DOUBLECLICKED"},
      {{"Button", BN_SETFOCUS}, "BN_SETFOCUS"},
      {{"Button", BN_KILLFOCUS}, "BN_KILLFOCUS"},
      {{"Edit", EN_SETFOCUS}, "EN_SETFOCUS"},
      {{"Edit", EN_KILLFOCUS}, "EN_KILLFOCUS"},
      {{"Edit", EN_CHANGE}, "EN_CHANGE"},
      {{"Edit", EN_UPDATE}, "EN_UPDATE"},
      {{"Edit", EN_MAXTEXT}, "EN_MAXTEXT"},
      {{"Static", STN_CLICKED}, "STN_CLICKED"},
      {{"Static", STN_DBLCLK}, "STN_DBLCLK"},
      {{"Static", STN_ENABLE}, "STN_ENABLE"},
      {{"Static", STN_DISABLE}, "STN_DISABLE"},
      {{"ComboBox", CBN_SELCHANGE}, "CBN_SELCHANGE"},
      {{"ComboBox", CBN_DBLCLK}, "CBN_DBLCLK"},
      {{"ComboBox", CBN_SETFOCUS}, "CBN_SETFOCUS"},
      {{"ComboBox", CBN_KILLFOCUS}, "CBN_KILLFOCUS"},
      {{"ComboBox", CBN_EDITCHANGE}, "CBN_EDITCHANGE"},
      {{"ComboBox", CBN_EDITUPDATE}, "CBN_EDITUPDATE"},
      {{"ComboBox", CBN_DROPDOWN}, "CBN_DROPDOWN"},
      {{"ComboBox", CBN_CLOSEUP}, "CBN_CLOSEUP"},
      {{"ComboBox", CBN_SELENDOK}, "CBN_SELENDOK"},
      {{"ComboBox", CBN_SELENDCANCEL}, "CBN_SELENDCANCEL"},
      {{"ListBox", LBN_SELCHANGE}, "LBN_SELCHANGE"},
      {{"ListBox", LBN_DBLCLK}, "LBN_DBLCLK"},
      {{"ListBox", LBN_SELCANCEL}, "LBN_SELCANCEL"},
      {{"ListBox", LBN_SETFOCUS}, "LBN_SETFOCUS"},
      {{"ListBox", LBN_KILLFOCUS}, "LBN_KILLFOCUS"},
  };
  for (const auto& entry : names) {
    if (entry.first.second == code && entry.first.first == className) return entry.second;
  }
  return "code " + std::to_string(code);
}

// The code of a WM_NOTIFY (the common controls' codes by name).
std::string NotifyCodeName(UINT code) {
  static const std::map<UINT, std::string> names = {
      {UDN_DELTAPOS, "UDN_DELTAPOS"},
      {TVN_SELCHANGINGW, "TVN_SELCHANGINGW"},
      {TVN_SELCHANGEDW, "TVN_SELCHANGEDW"},
      {TVN_ITEMEXPANDINGW, "TVN_ITEMEXPANDINGW"},
      {TVN_ITEMEXPANDEDW, "TVN_ITEMEXPANDEDW"},
      {TVN_DELETEITEMW, "TVN_DELETEITEMW"},
      {TVN_SELCHANGINGA, "TVN_SELCHANGINGA"},
      {TVN_SELCHANGEDA, "TVN_SELCHANGEDA"},
      {TVN_ITEMEXPANDINGA, "TVN_ITEMEXPANDINGA"},
      {TVN_ITEMEXPANDEDA, "TVN_ITEMEXPANDEDA"},
      {TVN_DELETEITEMA, "TVN_DELETEITEMA"},
  };
  auto found = names.find(code);
  // WM_NOTIFY codes of the common controls are negative numbers held in a UINT, so the cast makes
  // 0xFFFFFFFE read "code -2" and not 4294967294.
  return found != names.end() ? found->second : "code " + std::to_string(static_cast<int>(code));
}

// The scroll code of a WM_HSCROLL or WM_VSCROLL: a track bar's TB_* names, the others' SB_*.
std::string ScrollCodeName(HWND control, WORD code) {
  // Both tables are indexed by the scroll code itself, 0 to 8, so their order must not change.
  // Left and up share a code, as do right and down, so a horizontal bar also reports SB_LINEUP.
  static const char* const kScrollNames[] = {"SB_LINEUP",   "SB_LINEDOWN",      "SB_PAGEUP",
                                             "SB_PAGEDOWN", "SB_THUMBPOSITION", "SB_THUMBTRACK",
                                             "SB_TOP",      "SB_BOTTOM",        "SB_ENDSCROLL"};
  static const char* const kTrackNames[] = {"TB_LINEUP",   "TB_LINEDOWN",      "TB_PAGEUP",
                                            "TB_PAGEDOWN", "TB_THUMBPOSITION", "TB_THUMBTRACK",
                                            "TB_TOP",      "TB_BOTTOM",        "TB_ENDTRACK"};
  // Keeps the index below within the nine entries; a code of 9 is printed as "code 9".
  if (code > SB_ENDSCROLL) return "code " + std::to_string(code);
  // A null control means the window's own scroll bar sent the message, which takes the SB_* names.
  const bool track = control != nullptr && ClassOf(control) == "msctls_trackbar32";
  return (track ? kTrackNames : kScrollNames)[code];
}

}  // namespace

std::string Narrow(const std::u16string& text) {
  std::string narrow;
  // Works on UTF-16 units, so a character outside the basic plane, stored as a surrogate pair,
  // becomes two question marks.
  for (char16_t unit : text) narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return narrow;
}

std::string MessageName(UINT message) {
  auto found = Names().find(message);
  if (found != Names().end()) return found->second;
  // Large enough for any UINT: "WM_0x", up to eight hex digits and the terminator take 14 bytes.
  char text[16];
  snprintf(text, sizeof(text), "WM_0x%04X", message);
  return text;
}

std::string Label(HWND window) {
  const std::string className = ClassOf(window);
  const int id = GetDlgCtrlID(window);
  // An id of 0 says nothing about which window this is, so such a window is told apart by its text
  // instead, cut at 63 characters.
  if (id != 0) return className + " " + std::to_string(id);
  WCHAR text[64] = {};
  GetWindowTextW(window, text, 64);
  return className + " \"" + Narrow(text) + "\"";
}

// Builds the line from the message's arguments at the time of the call. For several messages
// lParam is a pointer that is followed here, so the arguments must still be valid; the result is
// plain text that can outlive them.
std::string Describe(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::string line = MessageName(message);
  switch (message) {
    case WM_COMMAND: {
      HWND control = reinterpret_cast<HWND>(lParam);
      // The high word is a notification code only when a control sent the command. From a menu or
      // an accelerator lParam is null, and the line has the id alone, as in "WM_COMMAND 2".
      if (control != nullptr) line += " " + NotificationName(control, HIWORD(wParam));
      line += " " + std::to_string(LOWORD(wParam));
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item != nullptr) line += " " + std::to_string(item->CtlID);
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header != nullptr) line += " " + NotifyCodeName(header->code) + " " + std::to_string(header->idFrom);
      break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      HWND control = reinterpret_cast<HWND>(lParam);
      line += " " + ScrollCodeName(control, LOWORD(wParam));
      // Only these two codes carry a position in the high word. It is read as signed, so 0xFFFB is
      // logged as -5.
      if (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_THUMBTRACK) {
        line += " " + std::to_string(static_cast<SHORT>(HIWORD(wParam)));
      }
      break;
    }
    case WM_HELP: {
      const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
      if (help != nullptr) line += " " + std::to_string(help->iCtrlId);
      break;
    }
    case WM_TIMER:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SHOWWINDOW:
    case WM_ENABLE:
      line += " " + std::to_string(wParam);
      break;
    case WM_ACTIVATE:
      // The low word is the activation state; the high word, which tells whether the window is
      // minimized, is left out.
      line += " " + std::to_string(LOWORD(wParam));
      break;
    case WM_CHAR:
      line += " '" + std::string(1, wParam < 0x80 ? static_cast<char>(wParam) : '?') + "'";
      break;
    case WM_SETTEXT:
      // A null text is logged as an empty one, so the line always ends in a quoted string.
      line +=
          " \"" + Narrow(reinterpret_cast<LPCWSTR>(lParam) != nullptr ? reinterpret_cast<LPCWSTR>(lParam) : u"") + "\"";
      break;
    default:
      break;
  }
  return line;
}

MessageLog::MessageLog(HWND window) : m_window(window) {
  // The watcher captures this object's address, which is why the log cannot be copied and why the
  // destructor has to remove the watcher.
  m_watcher = standin::AddMessageWatcher([this](const standin::DeliveredMessage& delivered) {
    // Reading a label sends messages of its own, which are not the test's.
    static thread_local bool describing = false;
    // The flag is one per thread and shared by every log, so messages caused while one log
    // describes are ignored by the others too. A null m_window lets all windows through.
    if (describing || (m_window != nullptr && delivered.window != m_window)) return;
    describing = true;
    std::string line = Describe(delivered.window, delivered.message, delivered.wParam, delivered.lParam);
    // Done while the flag is still set, because Label() asks the window for its class, id and
    // perhaps its text.
    if (m_window == nullptr) line = Label(delivered.window) + ": " + line;
    m_lines.push_back(line);
    // Pushed together with the line: m_messages[i] has to stay the number behind m_lines[i].
    m_messages.push_back(delivered.message);
    describing = false;
  });
}

MessageLog::~MessageLog() { standin::RemoveMessageWatcher(m_watcher); }

// Keeps the order of arrival, repeats included; an empty set gives an empty result.
std::vector<std::string> MessageLog::Lines(const std::set<UINT>& messages) const {
  std::vector<std::string> chosen;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (messages.count(m_messages[i]) != 0) chosen.push_back(m_lines[i]);
  }
  return chosen;
}

// Empties both vectors so that their indexes still agree. The watcher stays registered, so a test
// can clear after its setup and log only what follows.
void MessageLog::Clear() {
  m_lines.clear();
  m_messages.clear();
}

}  // namespace usertest
