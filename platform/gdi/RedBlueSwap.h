// Copies 24-bit pixels swapping their first and third bytes: between the blue-first and the
// red-first orders, as a colour translation between those palettes does value by value.
#pragma once

#include "windef.h"

class RedBlueSwap {
 public:
  // pixels pixels from from to to; the two do not overlap unless they are the same.
  static void Copy(const BYTE* from, BYTE* to, LONG pixels);
};
