/*
 * Builds each stock object at its first request and hands out the same shared object afterwards.
 * Object checks the index, takes the lock and fills that index's slot through Make, which chooses
 * the brush, pen, font or palette. DefaultBitmap keeps its single bitmap apart from the indexed
 * table. Both pass a new object to GdiObject::RegisterStock before a caller first receives it.
 */
#include "GdiStock.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "GdiBrush.h"
#include "GdiFont.h"
#include "GdiPalette.h"
#include "GdiPen.h"

namespace {

constexpr int kStockCount = DC_PEN + 1;

std::shared_ptr<GdiObject> Brush(COLORREF color, UINT style = BS_SOLID) {
  return std::make_shared<GdiBrush>(style, color);
}

std::shared_ptr<GdiObject> Font(LONG height, LONG weight) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  // The terminating zero is copied too, so the name takes 12 of the 32 places in lfFaceName.
  std::copy(std::begin(GdiStock::kFaceName), std::end(GdiStock::kFaceName), lf.lfFaceName);
  return std::make_shared<GdiFont>(lf);
}

std::shared_ptr<GdiObject> Make(int index) {
  switch (index) {
    case WHITE_BRUSH:
      return Brush(0xFFFFFF);
    case LTGRAY_BRUSH:
      return Brush(0xC0C0C0);
    case GRAY_BRUSH:
      return Brush(0x808080);
    case DKGRAY_BRUSH:
      return Brush(0x404040);
    case BLACK_BRUSH:
      return Brush(0x000000);
    case NULL_BRUSH:
      return Brush(0, BS_NULL);
    case WHITE_PEN:
      return std::make_shared<GdiPen>(PS_SOLID, 0, 0xFFFFFF, false);
    case BLACK_PEN:
      return std::make_shared<GdiPen>(PS_SOLID, 0, 0x000000, false);
    case NULL_PEN:
      return std::make_shared<GdiPen>(PS_NULL, 0, 0, false);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
      return Font(12, FW_NORMAL);
    case SYSTEM_FONT:
      return Font(16, FW_BOLD);
    // A negative height asks for character height instead of cell height: 8 * 96 / 72 = 10.67,
    // rounded to 11.
    case DEFAULT_GUI_FONT:
      // Eight points at 96 dots an inch.
      return Font(-11, FW_NORMAL);
    case DEFAULT_PALETTE: {
      const std::vector<PALETTEENTRY> entries{{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
      return std::make_shared<GdiPalette>(entries);
    }
    case DC_BRUSH: {
      auto brush = std::make_shared<GdiBrush>(BS_SOLID, 0xFFFFFF);
      // Set while Object still holds the lock, so no caller receives the brush without the flag.
      brush->usesContextColor = true;
      return brush;
    }
    case DC_PEN: {
      auto pen = std::make_shared<GdiPen>(PS_SOLID, 0, 0, false);
      pen->usesContextColor = true;
      return pen;
    }
    default:
      return nullptr;
  }
}

}  // namespace

namespace GdiStock {

std::shared_ptr<GdiObject> Object(int index) {
  static std::mutex lock;
  // Never deleted, so the table stays usable while other statics are destroyed at the process's
  // end.
  static auto* objects = new std::array<std::shared_ptr<GdiObject>, kStockCount>();
  if (index < 0 || index >= kStockCount) return nullptr;
  std::lock_guard<std::mutex> guard(lock);
  std::shared_ptr<GdiObject>& slot = (*objects)[static_cast<size_t>(index)];
  // An index in range that Make does not know leaves its slot null, so the next request asks Make
  // again and gets null again.
  if (slot == nullptr) {
    slot = Make(index);
    if (slot != nullptr) GdiObject::RegisterStock(slot);
  }
  return slot;
}

std::shared_ptr<GdiBitmap> DefaultBitmap() {
  // The language runs this initialiser once even when threads race for it, so no mutex is needed
  // here.
  static const auto* bitmap = [] {
    auto* made = new std::shared_ptr<GdiBitmap>(GdiBitmap::Create(1, 1, 1, true, {}, false));
    GdiObject::RegisterStock(*made);
    return made;
  }();
  return *bitmap;
}

}  // namespace GdiStock
