// The private devmode part of the tests' journaling rendering plug-in: its mode, band height,
// resolution and physical paper for the PDEV, the filler it sends at the end of the document, and
// whether it sends the description's commands handed to it, and whether it writes each band's bytes.
#pragma once

#include <windows.h>

struct JournalDevmode {
  static constexpr DWORD SignatureValue = 0x4C4E524A;  // "JRNL" read from the low byte up

  DWORD size;
  DWORD signature;
  DWORD objectMode;  // 1: draw on a device-managed surface; 0: the core driver's raster bands
  DWORD bandHeight;  // the plug-in's answer to SetBandSize
  DWORD dpi;         // the plug-in's graphics resolution (0: the core driver's)
  DWORD paperWidth;  // the plug-in's physical paper in micrometres at that resolution (0: the core driver's)
  DWORD paperLength;
  DWORD fillerGiB;      // GiB of filler bytes sent before the end of the document
  DWORD sendsCommands;  // 1: CommandCallback writes "command ID PARAMS" to the job; 0: E_NOTIMPL
  DWORD dumpsBands;     // 1: each band's rows go to the job in hexadecimal, a row a line
  DWORD marksBands;     // 1: the band hooks blacken the band's first pixel after the core driver's
};

static_assert(sizeof(JournalDevmode) == 44);
