#include "Readability.h"

#include <commctrl.h>
#include <winuser.h>

#include <utility>

#include "MessageLog.h"
#include "WindowReaders.h"

namespace usertest {

// Named, so that the build that joins this file with others finds no two helpers alike.
namespace readrule {

// What the pictures draw beside a text: a check box's or radio's mark and its gap; a combo box's
// field margins, its drop button and the row's own margins; an edit's margins.
constexpr int kCheckMarkWidth = 13 + 4;
constexpr int kComboChrome = 3 + 2 + 2 + 17 + 1;
constexpr int kEditChrome = 4;
constexpr int kPushButtonChrome = 4;
// How far a label may stand from its input control: left of it on its row, or just above it.
constexpr int kLabelReach = 12;

std::u16string ClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

bool ClassIs(HWND window, const char16_t* name) { return lstrcmpiW(ClassOf(window).c_str(), name) == 0; }

RECT RectInDialog(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// A text measured in the control's font: on one line, or wrapped at its words to a width.
SIZE TextExtent(HWND control, const std::u16string& text, int wrapWidth = 0) {
  HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{0, 0};
  if (wrapWidth > 0) {
    RECT area{0, 0, wrapWidth, 0};
    size.cy = DrawTextW(dc, text.c_str(), -1, &area, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
    size.cx = area.right - area.left;
  } else {
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

// A text a control shows: the width it has, and whether it wraps at its words.
struct ShownText {
  std::u16string text;
  int width;
  bool wraps;
};

std::vector<ShownText> ShownTexts(HWND control) {
  const RECT rect = RectInDialog(control);
  const int width = rect.right - rect.left;
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  std::vector<ShownText> texts;
  if (ClassIs(control, u"ComboBox")) {
    if ((style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0) return texts;
    const LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
      std::u16string text(static_cast<size_t>(SendMessageW(control, CB_GETLBTEXTLEN, item, 0)) + 1, u'\0');
      SendMessageW(control, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
      texts.push_back({text.substr(0, text.find(u'\0')), width - kComboChrome, false});
    }
    return texts;
  }
  const std::u16string text = TextOf(control);
  if (text.empty()) return texts;
  if (ClassIs(control, u"Static")) {
    if ((style & SS_TYPEMASK) <= SS_RIGHT) texts.push_back({text, width, true});
  } else if (ClassIs(control, u"Edit")) {
    texts.push_back({text, width - kEditChrome, false});
  } else if (ClassIs(control, u"Button")) {
    const LONG kind = style & BS_TYPEMASK;
    if (kind == BS_OWNERDRAW || (style & (BS_BITMAP | BS_ICON)) != 0) return texts;
    const bool marked = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
                        kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE;
    texts.push_back({text, width - (marked ? kCheckMarkWidth : kPushButtonChrome), false});
  }
  return texts;
}

// Whether the text fits: on its line, or wrapped with no word wider than the control and every
// line within its height.
std::string Cut(HWND control, const ShownText& shown) {
  const RECT rect = RectInDialog(control);
  const int height = rect.bottom - rect.top;
  if (shown.wraps) {
    size_t start = 0;
    while (start < shown.text.size()) {
      size_t end = shown.text.find(u' ', start);
      if (end == std::u16string::npos) end = shown.text.size();
      if (end > start && TextExtent(control, shown.text.substr(start, end - start)).cx > shown.width) {
        return "a word wider than its control";
      }
      start = end + 1;
    }
    return TextExtent(control, shown.text, shown.width).cy > height ? "its lines below its control" : "";
  }
  const SIZE extent = TextExtent(control, shown.text);
  return extent.cx > shown.width || extent.cy > height ? "longer than its control" : "";
}

// A control a person types into or picks from, which needs a label to say what it is.
bool IsInput(HWND control) {
  if (ClassIs(control, u"Edit")) return (GetWindowLongW(control, GWL_STYLE) & ES_READONLY) == 0;
  return ClassIs(control, u"ComboBox") || ClassIs(control, u"ListBox") || ClassIs(control, u"msctls_trackbar32");
}

bool IsPushButton(HWND control) {
  if (!ClassIs(control, u"Button")) return false;
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const LONG kind = style & BS_TYPEMASK;
  return (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) && (style & (BS_BITMAP | BS_ICON)) == 0;
}

// A visible static with a text, left of the control on its row or just above it.
bool HasLabel(HWND control, const std::vector<HWND>& shown) {
  const RECT input = RectInDialog(control);
  for (HWND other : shown) {
    if (!ClassIs(other, u"Static") || TextOf(other).empty()) continue;
    const RECT label = RectInDialog(other);
    const bool sameRow = label.top < input.bottom && label.bottom > input.top;
    const bool leftOf = sameRow && label.right <= input.left && input.left - label.right <= kLabelReach;
    const bool above = label.bottom <= input.top && input.top - label.bottom <= kLabelReach &&
                       label.left < input.right && label.right > input.left;
    if (leftOf || above) return true;
  }
  return false;
}

// Owner-drawn buttons of which one lies wholly inside the other: parts of one picture, as a pad's
// disc and knob on its ring.
bool PartsOfOnePicture(HWND one, HWND other) {
  const auto ownerDrawn = [](HWND control) {
    return ClassIs(control, u"Button") && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
  };
  if (!ownerDrawn(one) || !ownerDrawn(other)) return false;
  const auto inside = [](const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  };
  const RECT a = RectInDialog(one);
  const RECT b = RectInDialog(other);
  return inside(a, b) || inside(b, a);
}

// A read-only text line with nothing in it: a line the window meant to tell the person something on.
bool IsEmptyTextLine(HWND control) {
  return ClassIs(control, u"Edit") && (GetWindowLongW(control, GWL_STYLE) & ES_READONLY) != 0 &&
         TextOf(control).empty();
}

// A window with a title bar whose title tells the person nothing of what it asks: none, or a
// placeholder of the dialog editor's.
bool HasGenericCaption(HWND window) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  if ((style & WS_CHILD) != 0 || (style & WS_CAPTION) != WS_CAPTION) return false;
  const std::u16string caption = TextOf(window);
  for (const char16_t* generic : {u"", u"Dialog", u"Property Page"}) {
    if (lstrcmpiW(caption.c_str(), generic) == 0) return true;
  }
  return false;
}

}  // namespace readrule

std::vector<HWND> ShownChildren(HWND dialog) {
  std::vector<HWND> shown;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) shown.push_back(child);
  }
  return shown;
}

std::vector<std::string> ReadabilityFaults(HWND dialog, Reading reading) {
  const bool asReached = reading == Reading::AsReached;
  RECT client;
  GetClientRect(dialog, &client);
  const std::vector<HWND> shown = ShownChildren(dialog);
  std::vector<std::string> faults;
  if (asReached && readrule::HasGenericCaption(dialog))
    faults.push_back("caption \"" + Narrow(TextOf(dialog)) + "\" says nothing");
  for (HWND control : shown) {
    const std::string name = "control " + std::to_string(GetDlgCtrlID(control)) + ": ";
    const RECT rect = readrule::RectInDialog(control);
    if (rect.left < 0 || rect.top < 0 || rect.right > client.right || rect.bottom > client.bottom) {
      faults.push_back(name + "outside the dialog");
    }
    for (const readrule::ShownText& text : readrule::ShownTexts(control)) {
      const std::string cut = readrule::Cut(control, text);
      if (!cut.empty()) faults.push_back(name + "\"" + Narrow(text.text) + "\" cut, " + cut);
    }
    if (readrule::IsInput(control) && !readrule::HasLabel(control, shown)) faults.push_back(name + "no label");
    if (readrule::IsPushButton(control) && TextOf(control).empty()) faults.push_back(name + "no caption");
    if (asReached && readrule::IsEmptyTextLine(control)) faults.push_back(name + "an empty text line");
    for (HWND other : shown) {
      if (other == control || readrule::PartsOfOnePicture(control, other)) continue;
      const RECT o = readrule::RectInDialog(other);
      const bool apart = rect.right <= o.left || o.right <= rect.left || rect.bottom <= o.top || o.bottom <= rect.top;
      if (!apart) faults.push_back(name + "overlaps control " + std::to_string(GetDlgCtrlID(other)));
    }
  }
  return faults;
}

}  // namespace usertest
