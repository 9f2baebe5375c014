// A window and the visible windows below it painted into a picture for a person to look at.
#include "standin/WindowPicture.h"

#include <winuser.h>

#include <string>
#include <vector>

#include "WindowScrollBars.h"
#include "standin/GdiDrawing.h"
#include "standin/Windows.h"

namespace standin {

namespace {

// Side of a check box or radio mark in pixels. The mark inside is inset by 3 on each side, which
// leaves 7.
constexpr int kBoxSide = 13;
constexpr int kTextGap = 4;

// The picture being painted and where the root window's top-left is on the screen.
HBITMAP g_surface = nullptr;
POINT g_rootOrigin{0, 0};

// Gives a window a DC on the shared picture, shifted to where its client area lies relative to the
// root's. With the root's client area at (100, 50) on the screen and a child's at (110, 60), the
// child draws from (10, 10).
HDC AcquirePictureContext(HWND window, const RECT& client) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  origin.x -= g_rootOrigin.x;
  origin.y -= g_rootOrigin.y;
  return CreateSurfaceDC(g_surface, origin, &client, 1);
}

// Ends the DC only; the surface behind it stays for the next window and belongs to WriteWindowPng.
void ReleasePictureContext(HWND, HDC dc) { DeleteDC(dc); }

// A class name over 63 characters is cut to fit the buffer. The buffer starts zeroed, so a failed
// call gives an empty name.
std::u16string WideClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return std::u16string(name);
}

// One place more than the length is kept for the terminator, so the buffer is never empty even for
// a window without text.
std::u16string TextOfWindow(HWND window) {
  std::vector<WCHAR> text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, 0);
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return std::u16string(text.data());
}

void Fill(HDC dc, const RECT& area, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const RECT& area, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &area, brush);
  DeleteObject(brush);
}

// Only a disabled window sets a text colour here. An enabled one uses what the DC already holds,
// which is how a colour chosen during WM_CTLCOLORSTATIC reaches the text. The area is passed by
// value because DrawTextW takes a pointer it may write through.
void Text(HDC dc, HWND window, RECT area, UINT format) {
  const std::u16string text = TextOfWindow(window);
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, text.c_str(), -1, &area, format);
}

// Centres the bitmap without scaling. One larger than the client area gets a negative offset: 100
// wide in 60 starts at -20, so its middle is what lands in the area.
void Bitmap(HDC dc, HBITMAP bitmap, const RECT& client) {
  BITMAP size{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(size), &size) == 0) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc, (client.right - size.bmWidth) / 2, (client.bottom - size.bmHeight) / 2, size.bmWidth, size.bmHeight,
         source, 0, 0, SRCCOPY);
  // The bitmap belongs to the control, so it is taken out of the DC before the DC is deleted.
  SelectObject(source, old);
  DeleteDC(source);
}

// The check box or radio mark at the left, with the text beside it.
void CheckMark(HDC dc, HWND button, const RECT& client, bool radio) {
  // In a control 20 high the top is (20 - 13) / 2 = 3, so the box covers rows 3 to 15.
  const int top = (client.bottom - kBoxSide) / 2;
  const RECT box{0, top, kBoxSide, top + kBoxSide};
  const COLORREF ink = IsWindowEnabled(button) ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
  const UINT check = static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  HGDIOBJ oldBrush = SelectObject(dc, white);
  if (radio) {
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
  } else {
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
  }
  // An indeterminate box also differs from BST_UNCHECKED and gets the same mark as a checked one.
  if (check != BST_UNCHECKED) {
    HBRUSH mark = CreateSolidBrush(ink);
    SelectObject(dc, mark);
    if (radio) {
      Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
    } else {
      const RECT inner{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
      FillRect(dc, &inner, mark);
    }
    // The mark brush must leave the DC before it is deleted, so the white one goes back in first.
    SelectObject(dc, white);
    DeleteObject(mark);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(white);
  DeleteObject(pen);
  Text(dc, button, RECT{kBoxSide + kTextGap, 0, client.right, client.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// WM_PAINT with all of it invalid: the control paints itself (an owner-drawn one through its owner).
void PaintItself(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  // Sent and not posted, so the painting is finished before the call returns, while the picture's
  // device contexts are still installed.
  SendMessageW(window, WM_PAINT, 0, 0);
}

// The list, scroll and common controls draw themselves on their DC in WM_PAINT.
bool PaintsItself(const std::u16string& className) {
  static const char16_t* const kSelfPainting[] = {u"ComboBox",          u"ListBox",         u"ScrollBar",
                                                  u"msctls_trackbar32", u"msctls_updown32", u"SysTreeView32"};
  for (const char16_t* name : kSelfPainting) {
    // Window class names do not depend on case, hence the case-blind comparison.
    if (lstrcmpiW(className.c_str(), name) == 0) return true;
  }
  return false;
}

void PaintButton(HDC dc, HWND button, const RECT& client) {
  const LONG style = GetWindowLongW(button, GWL_STYLE);
  // The button types are numbers within the mask and not separate flags, so the masked value is
  // compared whole.
  switch (style & BS_TYPEMASK) {
    case BS_OWNERDRAW:
      PaintItself(button);
      return;
    case BS_GROUPBOX:
      // The frame starts at row 6 so that its top line runs through the height of the caption,
      // which is given rows 0 to 13.
      Frame(dc, RECT{0, 6, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
      Text(dc, button, RECT{8, 0, client.right, 14}, DT_LEFT | DT_SINGLELINE);
      return;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      CheckMark(dc, button, client, false);
      return;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      CheckMark(dc, button, client, true);
      return;
    // Push buttons and the types not named above are drawn as a plain face with a border.
    default:
      Fill(dc, client, GetSysColor(COLOR_BTNFACE));
      Frame(dc, client, GetSysColor(COLOR_BTNSHADOW));
      if ((style & BS_BITMAP) != 0) {
        // A bitmap button without an image set draws its picture itself (a link button does).
        auto image = reinterpret_cast<HBITMAP>(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
        if (image != nullptr) {
          Bitmap(dc, image, client);
        } else {
          PaintItself(button);
        }
      } else {
        Text(dc, button, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
      return;
  }
}

// Chooses by the static's type. An owner-drawn, bitmap or icon static returns early, and the
// remaining types are treated as text wrapped at word breaks.
void PaintStatic(HDC dc, HWND control, const RECT& client) {
  const LONG type = GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK;
  if (type == SS_OWNERDRAW) {
    PaintItself(control);
    return;
  }
  if (type == SS_BITMAP) {
    Bitmap(dc, reinterpret_cast<HBITMAP>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0)), client);
    return;
  }
  if (type == SS_ICON) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    // With zero sizes and DI_DEFAULTSIZE the icon is drawn at the system's icon size.
    if (icon != nullptr) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    return;
  }
  // The dialog may colour a static's text (a link's blue).
  SetTextColor(dc, RGB(0, 0, 0));
  if (HWND parent = GetParent(control)) {
    // Black is set before this message so that a colour the parent sets on the DC wins. The brush
    // it returns is not used.
    SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  }
  Text(dc, control, client, DT_LEFT | DT_WORDBREAK);
}

// Paints one window and then its children. A hidden window returns at once, which leaves out its
// whole subtree. GetDC yields a DC on the picture only while WriteWindowPng has its functions
// installed.
void PaintWindow(HWND window, bool root) {
  if (!IsWindowVisible(window)) return;
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(window, &client);
  // The font goes in before any text is drawn; a control that reports none keeps the DC's default.
  if (auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0))) SelectObject(dc, font);
  const std::u16string name = WideClassOf(window);
  if (root) {
    Fill(dc, client, GetSysColor(COLOR_BTNFACE));
  } else if (lstrcmpiW(name.c_str(), u"Button") == 0) {
    PaintButton(dc, window, client);
  } else if (lstrcmpiW(name.c_str(), u"Static") == 0) {
    PaintStatic(dc, window, client);
  } else if (PaintsItself(name)) {
    PaintItself(window);
  } else {
    // Edits, lists and the common controls: a white field with its text, or the class of a
    // control that draws nothing else here (an empty edit stays empty).
    Fill(dc, client, RGB(255, 255, 255));
    Frame(dc, client, GetSysColor(COLOR_BTNSHADOW));
    std::u16string text = TextOfWindow(window);
    const bool edit = lstrcmpiW(name.c_str(), u"Edit") == 0;
    const auto mask = static_cast<char16_t>(SendMessageW(window, EM_GETPASSWORDCHAR, 0, 0));
    // Keeps the length and hides the characters: "abc" with the mask '*' becomes "***".
    if (edit && mask != 0) text.assign(text.size(), mask);
    RECT inside{2, 1, client.right - 2, client.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(window) ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    const std::u16string shown = text.empty() && !edit ? name : text;
    DrawTextW(dc, shown.c_str(), -1, &inside, DT_LEFT | DT_SINGLELINE);
  }
  // A list or tree longer than its window shows so by its bar.
  user::DrawWindowVerticalBar(window, dc);
  // Released before the children are visited, so a deep tree does not hold one DC for each level.
  ReleaseDC(window, dc);
  std::vector<HWND> children;
  // GetWindow walks from the top of the z-order down. The handles are collected first because the
  // painting needs the reverse order.
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  // The bottom of the order first, so that what is on top is painted last.
  for (auto child = children.rbegin(); child != children.rend(); ++child) PaintWindow(*child, false);
}

}  // namespace

// Returns false for a null root, a window without a rectangle, a bitmap that cannot be made or a
// file that cannot be written. The surface and the origin are shared by the whole file, so one
// picture must be finished before the next begins.
bool WriteWindowPng(HWND root, const std::string& path) {
  RECT frame;
  if (root == nullptr || !GetWindowRect(root, &frame)) return false;
  HDC screen = GetDC(nullptr);
  g_surface = CreateCompatibleBitmap(screen, frame.right - frame.left, frame.bottom - frame.top);
  ReleaseDC(nullptr, screen);
  if (g_surface == nullptr) return false;
  POINT origin{0, 0};
  ClientToScreen(root, &origin);
  // Must be set before the painting starts, because AcquirePictureContext subtracts it from each
  // window's position.
  g_rootOrigin = origin;
  SetWindowDeviceContexts({AcquirePictureContext, ReleasePictureContext});
  PaintWindow(root, true);
  // Uninstalled before the surface is deleted, so that no later DC request is pointed at a dead
  // bitmap.
  SetWindowDeviceContexts({nullptr, nullptr});
  const bool written = WriteBitmapPng(g_surface, path.c_str()) != FALSE;
  DeleteObject(g_surface);
  g_surface = nullptr;
  return written;
}

}  // namespace standin
