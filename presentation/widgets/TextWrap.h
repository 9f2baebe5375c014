// Item texts of the owner-drawn list boxes wrapped to the item's width: the word break both lists
// use, and the checked wrap of the dynamic list, measured in a device context's current font.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <string>

namespace TextWrap {

// Where a text too wide for `width` breaks: estimated from its average character width, then moved
// left to the nearest blank (two characters before the estimate when there is none).
size_t BreakIndex(HDC dc, const std::u16string& text, int width);

// Splits *first when it is wider than `width`: the break goes to a blank in the second half of the
// estimate, then earlier while the first part is still too wide (by blanks, or by characters when a
// blank would leave less than half the text). *first keeps the first part, *remainder gets the rest;
// *wrapped tells that it was split, *tooWide that the rest is wider than `width` too. 0, or
// ZORU_FAILURE for a missing argument, an empty text, a width of 0 or a failed measurement.
[[nodiscard]] DWORD WrapText(HDC dc, std::u16string* first, int width, std::u16string* remainder, bool* wrapped,
                             bool* tooWide);

// The text's width in the context's font; false when it cannot be measured.
bool Width(HDC dc, const std::u16string& text, LONG* width);

}  // namespace TextWrap
