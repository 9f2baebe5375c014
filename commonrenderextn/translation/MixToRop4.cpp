#include "commonrenderextn/translation/MixToRop4.h"

namespace {

// A binary raster code (1 to 16) as the ROP3 that does the same with the pattern as the pen.
DWORD Rop2ToRop3(DWORD rop2) {
  const DWORD r = (rop2 - 1) & 0xF;
  return ((((r & 0xC) << 2) | (r & 3)) * 5) & 0xFF;
}

}  // namespace

DWORD MixToRop4(DWORD mix) { return (Rop2ToRop3((mix >> 8) & 0xFF) << 8) | Rop2ToRop3(mix & 0xFF); }
