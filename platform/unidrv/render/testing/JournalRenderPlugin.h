// The private devmode part of the tests' journaling rendering plug-in: its mode, band height and
// resolution for the PDEV.
#pragma once

#include <windows.h>

struct JournalDevmode {
  static constexpr DWORD SignatureValue = 0x4C4E524A;  // "JRNL" read from the low byte up

  DWORD size;
  DWORD signature;
  DWORD objectMode;  // 1: draw on a device-managed surface; 0: the core driver's raster bands
  DWORD bandHeight;  // the plug-in's answer to SetBandSize
  DWORD dpi;         // the plug-in's graphics resolution
};

static_assert(sizeof(JournalDevmode) == 20);
