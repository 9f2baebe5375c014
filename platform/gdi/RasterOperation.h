// Ternary raster operations: a ROP3 combines pattern P, source S and destination D bit by bit,
// its code being the truth table indexed by P << 2 | S << 1 | D. A ROP4 holds the operation where a
// mask is 1 in its low byte and where it is 0 in the next byte. A mix holds binary operations
// (R2_* codes) the same way.
#pragma once

#include "winddi.h"

inline ULONG ApplyRop3(ULONG rop3, ULONG p, ULONG s, ULONG d) {
  switch (rop3 & 0xFF) {
    case 0x00:
      return 0;
    case 0xAA:
      return d;
    case 0xCC:
      return s;
    case 0xF0:
      return p;
    case 0xFF:
      return 0xFFFFFFFFu;
    default:
      break;
  }
  ULONG result = 0;
  for (ULONG i = 0; i < 8; ++i) {
    if ((rop3 >> i) & 1u) result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return result;
}

inline bool RopUsesSource(ULONG rop3) { return ((rop3 >> 2) & 0x33u) != (rop3 & 0x33u); }
inline bool RopUsesPattern(ULONG rop3) { return ((rop3 >> 4) & 0x0Fu) != (rop3 & 0x0Fu); }
inline bool RopUsesDestination(ULONG rop3) { return ((rop3 >> 1) & 0x55u) != (rop3 & 0x55u); }

// The ROP3 of a binary operation R2_BLACK (1) ... R2_WHITE (16) on pattern and destination.
inline ULONG Rop3FromRop2(ULONG rop2) {
  const ULONG table = (rop2 - 1u) & 0x0Fu;  // bit (P << 1 | D)
  ULONG rop3 = 0;
  for (ULONG i = 0; i < 8; ++i) {
    const ULONG pd = ((i >> 2) << 1) | (i & 1u);
    if ((table >> pd) & 1u) rop3 |= 1u << i;
  }
  return rop3;
}

// The ROP4 of a mix: foreground binary operation in the low byte, background in the next.
inline ROP4 Rop4FromMix(MIX mix) {
  const ULONG fore = Rop3FromRop2(mix & 0xFF);
  const ULONG back = (mix >> 8) & 0xFF ? Rop3FromRop2((mix >> 8) & 0xFF) : fore;
  return fore | (back << 8);
}
