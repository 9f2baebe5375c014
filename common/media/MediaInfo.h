// One input of the printer and the medium loaded in it. Stored in the registry as it is
// (REG_BINARY, 660 bytes, little-endian), so the layout below must never change.
#pragma once

#include <windows.h>

#include <cstddef>

constexpr size_t MEDIA_NAME_CHARS = 260;
constexpr size_t MEDIA_CATEGORY_CHARS = 50;
// Media id of a medium the printer reports without one.
constexpr LONG MEDIA_ID_NONE = 9999;

struct _TMediaInfo {
  WCHAR szMediaName[MEDIA_NAME_CHARS];  // from the printer, "-" when it gives none
  LONG lInputSourceOptionId;            // option of the paper-source feature (4117)
  LONG lWidth;                          // micrometres, set only when loaded
  LONG lLength;                         // micrometres, set only when loaded; 0 without length
  LONG lMediaId;                        // MEDIA_ID_NONE for none
  WCHAR szCategory[MEDIA_CATEGORY_CHARS];
  DWORD dwInputKind;         // 0 printer auto select, 1 and 2 single inputs, 3 indexed inputs
  DWORD dwCalibrationState;  // as reported by the printer
  DWORD dwProtected;         // status bit 0x20 unshifted (0 or 32), set only when loaded
  DWORD dwLoaded;            // status bit 0x02 unshifted (0 or 2)
  DWORD dwAvailable;         // 1 when status bit 0x40 is clear, else 0
  DWORD dwInputIndex;        // 1 to 6
};

static_assert(sizeof(_TMediaInfo) == 660, "stored media record");
static_assert(offsetof(_TMediaInfo, szMediaName) == 0);
static_assert(offsetof(_TMediaInfo, lInputSourceOptionId) == 520);
static_assert(offsetof(_TMediaInfo, lWidth) == 524);
static_assert(offsetof(_TMediaInfo, lLength) == 528);
static_assert(offsetof(_TMediaInfo, lMediaId) == 532);
static_assert(offsetof(_TMediaInfo, szCategory) == 536);
static_assert(offsetof(_TMediaInfo, dwInputKind) == 636);
static_assert(offsetof(_TMediaInfo, dwCalibrationState) == 640);
static_assert(offsetof(_TMediaInfo, dwProtected) == 644);
static_assert(offsetof(_TMediaInfo, dwLoaded) == 648);
static_assert(offsetof(_TMediaInfo, dwAvailable) == 652);
static_assert(offsetof(_TMediaInfo, dwInputIndex) == 656);

// Copies a record field by field; the name and the category are bounded copies that stop at
// their field's end and always leave a terminator.
void CopyMediaInfo(_TMediaInfo* destination, const _TMediaInfo* source);
