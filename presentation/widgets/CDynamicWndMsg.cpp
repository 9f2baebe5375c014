/*
 * Holds one message, measures its numbered text and paints it with its icon. Layout must run
 * before Draw, because it builds the shown text and the row that Draw uses. Draw in turn sets the
 * text rectangle, so that is current only after painting.
 */
#include "presentation/widgets/CDynamicWndMsg.h"

#include <algorithm>
#include <vector>

#include "common/diagnostics/ZLog.h"
#include "common/ownership/GdiObjects.h"
#include "strsafe.h"

namespace {

constexpr int kMinimumRowHeight = 36;
// Room for the prefix: two ten-digit numbers, four other characters and the terminator need 25.
constexpr size_t kNumberingChars = 32;
constexpr COLORREF kMessageLinkColour = RGB(0, 0, 255);
constexpr COLORREF kVisitedMessageLinkColour = RGB(128, 0, 128);

}  // namespace

CDynamicWndMsg::CDynamicWndMsg(LPCWSTR text, int type, HICON icon) : m_icon(icon), m_type(type) {
  if (!CopyString(text, m_text)) m_text.clear();
}

// The destination is assigned only at the end, so a failure leaves it as it was.
bool CDynamicWndMsg::CopyString(LPCWSTR source, std::u16string& destination) {
  size_t length = 0;
  if (FAILED(StringCchLengthW(source, STRSAFE_MAX_CCH, &length))) {
    ZLogMessage(LogLevel::Error, u"CDynamicWndMsg::CopyString", __LINE__,
                u"StringCchLengthW Failed while retrieve length of pwszSrc");
    return false;
  }
  std::vector<WCHAR> copy(length + 1, 0);
  if (FAILED(StringCchCopyNW(copy.data(), copy.size(), source, length))) {
    ZLogMessage(LogLevel::Error, u"CDynamicWndMsg::CopyString", __LINE__,
                u"QXWcsNCpy Failed while copying from pwszSrc to *ppwszDest");
    return false;
  }
  destination.assign(copy.data(), length);
  return true;
}

int CDynamicWndMsg::Layout(HDC dc, int number, int count, int left, int top, int right) {
  m_number = number;
  std::vector<WCHAR> shown(m_text.size() + kNumberingChars, 0);
  StringCchPrintfW(shown.data(), shown.size(), u"[%d/%d] %s", number, count, m_text.c_str());
  m_displayText = shown.data();
  RECT measured{left + kTextIndent, top, right, top + kMinimumRowHeight};
  HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // DT_CALCRECT draws nothing; it wraps at the given width and extends the bottom to fit.
  DrawTextW(dc, m_displayText.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK);
  SelectObject(dc, previous);
  // A text 20 high still gets a row of 36, while one 50 high gets 50.
  const int height = std::max<int>(measured.bottom - top, kMinimumRowHeight);
  m_row = RECT{left, top, right, top + height};
  return height;
}

void CDynamicWndMsg::Draw(HDC dc) {
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  DrawIconEx(dc, m_row.left, m_row.top, m_icon, kIconSide, kIconSide, 0, nullptr, DI_NORMAL);
  RECT text{m_row.left + kTextIndent, m_row.top, m_row.right, m_row.bottom};
  auto* stockFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  GdiObject<HFONT> underlined;
  if (IsLink()) {
    LOGFONTW description{};
    if (GetObjectW(stockFont, sizeof(description), &description) != 0) {
      description.lfUnderline = 1;
      underlined.reset(CreateFontIndirectW(&description));
    }
    // If the underlined font could not be made, the link still shows in its colour with the stock
    // font.
    SelectObject(dc, underlined ? underlined.get() : stockFont);
    SetTextColor(dc, m_visited ? kVisitedMessageLinkColour : kMessageLinkColour);
  } else {
    SelectObject(dc, stockFont);
  }
  RECT measured = text;
  DrawTextW(dc, m_displayText.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK);
  const int rowHeight = m_row.bottom - m_row.top;
  // Centres the text in its row: 20 in a row of 36 starts (36 - 20) / 2 = 8 lower.
  text.top = m_row.top + (rowHeight - (measured.bottom - measured.top)) / 2;
  // Shrinks the rectangle to the text itself, so that the empty rest of the row does not count as
  // link.
  DrawTextW(dc, m_displayText.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK);
  DrawTextW(dc, m_displayText.c_str(), -1, &text, DT_WORDBREAK);
  // Takes the underlined font out of the device context before its owner goes out of scope, since
  // a selected font must not be deleted.
  RestoreDC(dc, saved);
  m_textRect = text;
}
