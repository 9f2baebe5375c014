/*
 * Reads the state of live windows through the platform's own calls and messages, and keeps nothing
 * between calls. The readers that take a dialog and an id look the control up first and then ask
 * the window itself. The tree dump walks child windows recursively and builds its lines from the
 * same text reader the tests use, while the tree view search walks items by their handles and
 * compares their texts.
 */
#include "WindowReaders.h"

#include "MessageLog.h"

namespace usertest {

namespace {

// True for check boxes, radio buttons and the other button types not ruled out below. The
// eight-character buffer is enough: "Button" and its terminator take seven, and a longer class
// name is cut to seven characters, which cannot equal "Button".
bool IsCheckable(HWND window) {
  WCHAR name[8] = {};
  GetClassNameW(window, name, 8);
  if (lstrcmpiW(name, u"Button") != 0) return false;
  // The button type is a value in the low style bits, not a set of flags, so it is masked out and
  // compared whole.
  const UINT type = static_cast<UINT>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
  return type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX && type != BS_OWNERDRAW;
}

void Dump(HWND window, int depth, std::string* out) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  const int id = GetDlgCtrlID(window);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += Narrow(name);
  if (id != 0) line += " " + std::to_string(id);
  line += " \"" + Narrow(TextOf(window)) + "\" [";
  std::string flags;
  auto flag = [&flags](bool on, const std::string& text) {
    if (!on) return;
    if (!flags.empty()) flags += " ";
    flags += text;
  };
  flag(IsWindowVisible(window) != FALSE, "visible");
  flag(!IsWindowEnabled(window), "disabled");
  flag((style & WS_TABSTOP) != 0, "tabstop");
  flag(GetFocus() == window, "focus");
  if (IsCheckable(window)) {
    flags +=
        (flags.empty() ? "" : " ") + std::string("checked=") + std::to_string(SendMessageW(window, BM_GETCHECK, 0, 0));
  }
  *out += line + flags + "]\n";
  // Children are visited in sibling order straight after their parent's line, each level indented
  // two more spaces.
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    Dump(child, depth + 1, out);
  }
}

}  // namespace

std::u16string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One more character than the length makes room for the terminator GetWindowTextW writes; the
  // resize below drops it and keeps only what was really copied.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::u16string TextOf(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

// The buffer holds 259 characters and a terminator, so a longer item text comes back cut.
std::u16string TreeItemText(HWND tree, HTREEITEM item) {
  WCHAR text[260] = {};
  // The text asked for, into the buffer: mask, item, state and its mask, buffer and its size.
  TVITEMW described{TVIF_TEXT, item, 0, 0, text, 260, 0, 0, 0, 0};
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&described));
  return text;
}

HTREEITEM FindTreeItem(HWND tree, const std::u16string& text, HTREEITEM first) {
  if (first == nullptr) first = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (HTREEITEM item = first; item != nullptr;
       item = reinterpret_cast<HTREEITEM>(
           SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    if (TreeItemText(tree, item) == text) return item;
    auto child =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    // A null child must not be passed on: the recursive call would take it as "start at the first
    // root" and search the whole tree again without end.
    if (child == nullptr) continue;
    if (HTREEITEM found = FindTreeItem(tree, text, child)) return found;
  }
  return nullptr;
}

UINT CheckOf(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id); }

bool EnabledOf(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

bool VisibleOf(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

int FocusedId(HWND dialog) {
  HWND focus = GetFocus();
  // IsChild covers descendants at any depth, but not the dialog itself, so focus on the dialog
  // gives 0.
  return focus != nullptr && IsChild(dialog, focus) ? GetDlgCtrlID(focus) : 0;
}

std::string TreeDump(HWND root) {
  std::string out;
  // A window already destroyed gives an empty string, so a test can dump a dialog after closing
  // it.
  if (IsWindow(root)) Dump(root, 0, &out);
  return out;
}

}  // namespace usertest
