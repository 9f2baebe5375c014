// The core driver stand-in's own protocol for a band drawn in strips (no platform interface): a
// rendering plug-in that reads each band's rows once, top to bottom, as it sends them may have the
// engine draw the band only as those rows are asked for, a strip small enough to stay in the
// processor's caches at a time. The band keeps its height, its notices (StartBanding, NextBand, the
// same origins) and its surface (the band's size, rows counted from the band's top); only the rows
// a strip is drawn in are memory the plug-in reads.
#pragma once

#include <windows.h>
#include <printoem.h>

namespace standin {

// The index at which the core driver's DrvGetStandardVariable (DRVPROCS::BGetStandardVariable)
// writes the address of the PDEV's CoreBandStrips (a pointer, sizeof(void*) bytes); FALSE when the
// PDEV draws its bands whole only.
constexpr DWORD kBandStripsVariable = 0x5350524Bu;

struct CoreBandStrips {
  // Asked in the plug-in's StartBanding hook, before it calls the core driver's own StartBanding:
  // TRUE when the page's bands are drawn only as their rows are asked for (through DrawRows, from
  // the plug-in's NextBand hook), until the page's last band; the core driver then erases no band,
  // each strip being white before it is drawn. FALSE: the page is drawn band by band as ever.
  BOOL (*PullBands)(PDEVOBJ pdevobj);
  // Erases rows [top, bottom) of the band being sent (all bits of each row set: white in every
  // format of the band) and plays the page's drawing on them, clipped to them; the address of row
  // `top`, the next rows following at the surface's stride. Up to `stripRows` rows are drawn in a
  // strip of their own, valid until the next call; more rows (the whole band, for a read that
  // cannot go in strips) in the band surface's own bits. Null when the rows cannot be drawn (the
  // job keeps the message) or are not the band's.
  BYTE* (*DrawRows)(PDEVOBJ pdevobj, LONG top, LONG bottom);
  LONG stripRows;  // a multiple of 16
};

}  // namespace standin
