/*
 * Finds where a text must break to fit a width, measured in the font selected into a device
 * context. BreakIndex and WrapText both guess the place from the average character width and then
 * look left for a blank. BreakIndex returns that guess unmeasured, while WrapText measures the
 * first part and shortens it until it fits or one character is left.
 */
#include "presentation/widgets/TextWrap.h"

#include <algorithm>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

constexpr char16_t kBlank = u' ';
constexpr LPCWSTR kWrapMethod = u"CZoruOwnerDrawnDynamicListBox::WrapText";

// The estimated break: as many characters of the average width as fit.
size_t EstimatedIndex(const std::u16string& text, LONG textWidth, int width) {
  // The text must not be empty, as its size is the divisor; the lower bound of 1 keeps the next
  // division valid. 16 characters 160 wide give 10, so a width of 125 gives index 12.
  const LONG average = std::max<LONG>(1, textWidth / static_cast<LONG>(text.size()));
  return std::min(text.size(), static_cast<size_t>(std::max(0, width) / average));
}

// The nearest blank at or before `from` and after `after`; npos when there is none.
size_t BlankBefore(const std::u16string& text, size_t from, size_t after) {
  if (text.empty()) return std::u16string::npos;
  // The search stops before `after`, so a blank at index 0 is not found and no first part comes
  // out empty.
  for (size_t position = std::min(from, text.size() - 1); position > after; --position) {
    if (text[position] == kBlank) return position;
  }
  return std::u16string::npos;
}

// Two characters before the estimate, but never an empty first part.
size_t WithoutBlank(size_t index) { return index > 3 ? index - 2 : 1; }

}  // namespace

namespace TextWrap {

bool Width(HDC dc, const std::u16string& text, LONG* width) {
  SIZE extent{};
  if (!GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent)) return false;
  *width = extent.cx;
  return true;
}

size_t BreakIndex(HDC dc, const std::u16string& text, int width) {
  LONG textWidth = 0;
  if (text.empty() || !Width(dc, text, &textWidth)) return text.size();
  size_t index = EstimatedIndex(text, textWidth, width);
  // A blank right at the estimate is passed over, so the break goes to an earlier one.
  if (index < text.size() && text[index] == kBlank && index > 0) --index;
  const size_t blank = BlankBefore(text, index, 0);
  return blank != std::u16string::npos ? blank : WithoutBlank(index);
}

DWORD WrapText(HDC dc, std::u16string* first, int width, std::u16string* remainder, bool* wrapped, bool* tooWide) {
  if (first == nullptr) {
    Refuse(kWrapMethod, __LINE__, ERROR_INVALID_DATA, u"pwchFirstString is invalid");
    return ZORU_FAILURE;
  }
  if (remainder == nullptr) {
    Refuse(kWrapMethod, __LINE__, ERROR_INVALID_DATA, u"pwcsSplitString is invalid");
    return ZORU_FAILURE;
  }
  if (dc == nullptr) {
    Refuse(kWrapMethod, __LINE__, ERROR_INVALID_DATA, u"hDC is invalid");
    return ZORU_FAILURE;
  }
  if (width == 0 || first->empty()) return ZORU_FAILURE;
  remainder->clear();
  *wrapped = false;
  *tooWide = false;
  LONG textWidth = 0;
  if (!Width(dc, *first, &textWidth)) {
    ZLogMessage(LogLevel::Error, kWrapMethod, __LINE__, u"GetTextExtentPoint32 Failed");
    return ZORU_FAILURE;
  }
  if (textWidth > width) {
    const std::u16string& text = *first;
    const size_t index = EstimatedIndex(text, textWidth, width);
    // Limits the search to the second half: an estimate of 12 accepts blanks at 7 to 12.
    const size_t blank = BlankBefore(text, index, index / 2);
    size_t split = std::min(blank != std::u16string::npos ? blank : WithoutBlank(index), text.size() - 1);
    split = std::max<size_t>(split, 1);
    for (;;) {
      LONG partWidth = 0;
      if (!Width(dc, text.substr(0, split), &partWidth)) {
        ZLogMessage(LogLevel::Error, kWrapMethod, __LINE__, u"Failed to Execute GetTextExtentPoint32");
        return ZORU_FAILURE;
      }
      if (partWidth <= width || split <= 1) break;
      const size_t earlier = BlankBefore(text, split - 1, 0);
      // Either way the split gets smaller, so the loop ends. For 16 characters a blank at 10 is
      // taken, one at 5 is not.
      split = earlier != std::u16string::npos && earlier >= text.size() / 2 ? earlier : split - 1;
    }
    *remainder = text.substr(split);
    // Shortened last, because `text` refers to this same string.
    first->resize(split);
    *wrapped = true;
  }
  if (!remainder->empty()) {
    LONG restWidth = 0;
    if (!Width(dc, *remainder, &restWidth)) {
      ZLogMessage(LogLevel::Error, kWrapMethod, __LINE__, u"Failed to Execute GetTextExtentPoint32");
      return ZORU_FAILURE;
    }
    *tooWide = restWidth > width;
  }
  return 0;
}

}  // namespace TextWrap
