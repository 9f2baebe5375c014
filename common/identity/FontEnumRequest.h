// What a caller of the font-family enumeration asks for, handed to
// CZoruCommonAPIs::EnumFontTypeCallback as its parameter.
#pragma once

#include <windows.h>
#include <wingdi_font.h>

#include <set>
#include <string>

struct FontEnumRequest {
  // A font is taken only when one of its type bits (RASTER 1, DEVICE 2, TRUETYPE 4) is here.
  DWORD wantedFontTypes;
  // A font with one of these type bits is skipped; FontEnumSkipScreenFonts also skips fonts that
  // the screen offers as well.
  DWORD excludedFontTypes;
  // Receives the face names of the fonts taken.
  std::set<std::u16string>* result;
};

constexpr DWORD FontEnumSkipScreenFonts = 8;
