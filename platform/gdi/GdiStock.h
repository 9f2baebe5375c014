// The stock objects (GetStockObject), made once for the process, and the one-pixel monochrome
// bitmap every memory context starts with.
#pragma once

#include <memory>

#include "GdiBitmap.h"
#include "GdiObject.h"

namespace GdiStock {

// Null for an index that names no stock object.
std::shared_ptr<GdiObject> Object(int index);
std::shared_ptr<GdiBitmap> DefaultBitmap();
// The face every font of the contexts reports and draws with.
constexpr WCHAR kFaceName[] = u"DejaVu Sans";

}  // namespace GdiStock
