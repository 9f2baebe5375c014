/*
 * Clips one rectangle in place to another and reports whether any area is left.
 */
#include "commonrenderextn/device/IntersectRectl.h"

#include <algorithm>

BOOL IntersectRectl(RECTL* a, const RECTL* b) {
  // Strict comparisons, so rectangles that merely share an edge do not overlap.
  if (b->left < a->right && b->top < a->bottom && a->top < b->bottom && a->left < b->right) {
    a->left = std::max(a->left, b->left);
    a->top = std::max(a->top, b->top);
    a->right = std::min(a->right, b->right);
    a->bottom = std::min(a->bottom, b->bottom);
    // An empty rectangle lying inside the other gets this far, hence the second check.
    return !IsRectlEmpty(*a);
  }
  *a = RECTL{0, 0, 0, 0};
  return FALSE;
}
