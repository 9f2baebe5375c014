// The rectangle intersection of the rendering engine (right and bottom exclusive).
#pragma once

#include <windows.h>

// a becomes a ∩ b; TRUE when that has positive width and height. Rectangles that do not overlap
// leave a as (0, 0, 0, 0).
BOOL IntersectRectl(RECTL* a, const RECTL* b);

// Positive width and height.
inline bool IsRectlEmpty(const RECTL& r) { return r.right <= r.left || r.bottom <= r.top; }
