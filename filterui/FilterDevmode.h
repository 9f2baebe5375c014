// What the filter may read of a devmode an application handed in: every devmode is read only
// within its own size (dmSize + dmDriverExtra), and the private block only where it ends the
// driver-extra area behind a public part of the platform's size.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cstddef>

#include "common/devmode/TPrivateDm.h"

// Bytes of the public part whose fields the filter reads and writes (through dmPaperWidth).
constexpr DWORD FILTER_PAPER_FIELDS_END = offsetof(DEVMODEW, dmPaperWidth) + sizeof(SHORT);
// The private block's offset from the devmode's start when dmDriverExtra is 4196 or more.
constexpr LONG FILTER_PRIVATE_BLOCK_OFFSET = static_cast<LONG>(PUBLIC_DEVMODE_SIZE) - static_cast<LONG>(PRIVATEDM_SIZE);

static_assert(sizeof(DEVMODEW) == PUBLIC_DEVMODE_SIZE);
static_assert(offsetof(DEVMODEW, dmSize) == 68 && offsetof(DEVMODEW, dmDriverExtra) == 70);
static_assert(offsetof(DEVMODEW, dmOrientation) == 76 && offsetof(DEVMODEW, dmPaperSize) == 78);
static_assert(offsetof(DEVMODEW, dmPaperLength) == 80 && offsetof(DEVMODEW, dmPaperWidth) == 82);
static_assert(offsetof(DEVMODEW, dmCopies) == 86);

// The bytes the devmode vouches for: its public part and its driver-extra area.
inline DWORD DevmodeBytes(const DEVMODEW* pDevmode) {
  return static_cast<DWORD>(pDevmode->dmSize) + pDevmode->dmDriverExtra;
}

// Whether the devmode carries a usable private block: placed at the end of its driver-extra area
// behind a 220-byte public part, signed, and with both checksum copies right.
bool IsValidPrivateDevmode(const DEVMODEW* pDevmode);

// The block of a devmode that passed IsValidPrivateDevmode.
const _TPrivateDm* PrivateBlockOf(const DEVMODEW* pDevmode);
