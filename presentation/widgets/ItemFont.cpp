/*
 * Builds a small font for the context, selects it on construction and puts the previous one back
 * on destruction.
 */
#include "presentation/widgets/ItemFont.h"

#include <winuser.h>

#include <string>

namespace {

constexpr int kItemPoints = 8;
constexpr int kPointsPerInch = 72;

}  // namespace

ItemFont::ItemFont(HDC dc, HWND dialog) : m_dc(dc) {
  LOGFONTW font{};
  // A negative height sets the character height without internal leading: at 96 dpi, 8 * 96 / 72
  // rounds to -11.
  font.lfHeight = -MulDiv(kItemPoints, GetDeviceCaps(dc, LOGPIXELSY), kPointsPerInch);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_TT_PRECIS;
  auto dialogFont = dialog != nullptr ? reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)) : nullptr;
  LOGFONTW face{};
  if (dialogFont != nullptr && GetObjectW(dialogFont, sizeof(face), &face) != 0) {
    std::char_traits<char16_t>::copy(font.lfFaceName, face.lfFaceName, LF_FACESIZE);
  }
  m_font.reset(CreateFontIndirectW(&font));
  if (m_font) m_previous = SelectObject(dc, m_font.get());
}

ItemFont::~ItemFont() {
  // Runs before m_font is destroyed, so the font is no longer selected when it is deleted.
  if (m_previous != nullptr) SelectObject(m_dc, m_previous);
}
