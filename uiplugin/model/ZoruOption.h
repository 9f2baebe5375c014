// One option of a feature in the feature snapshot. The presentation library copies the record
// whole across the library boundary, so its layout is fixed.
#pragma once

#include <windows.h>

#include <cstddef>

constexpr DWORD ZORU_TEXT_CHARS = MAX_PATH;

struct _ZORU_OPTION {
  DWORD dwFeatureID;
  DWORD dwBitmapID;  // 0 from the data file; a feature may store the bitmap to show for the option
  DWORD dwStringID;  // string id of the display name; 0 = none
  WCHAR wchDisplayName[ZORU_TEXT_CHARS];
  WCHAR wchOptionName[ZORU_TEXT_CHARS];
  DWORD dwIconID;
  DWORD dwOptionState;
  DWORD dwBaseState;       // the data file's OptionState
  DWORD dwConstraintFlag;  // 1: a yellow marking comes back when the option is shown again
  DWORD dwCategory;
  WCHAR wchVocabNameSpace[ZORU_TEXT_CHARS];
  WCHAR wchVocabMap[ZORU_TEXT_CHARS];
  WCHAR wchPTDisplayName[ZORU_TEXT_CHARS];
  DWORD dwPTIdentityOption;
  DWORD dwUserValue;
  DWORD dwReselect;  // SetUserSelectedOption accepts the option although it is current
  DWORD dwReserved;
  void* pCustomData;  // owned by the record; AllocateOptionCustomData / FreeOptionCustomData

  // Every number and the custom data 0, the five texts empty.
  static void Init(_ZORU_OPTION* record);
};

// The allocator pair of an option's custom data block.
void* AllocateOptionCustomData(size_t bytes);
void FreeOptionCustomData(void* data);

static_assert(sizeof(_ZORU_OPTION) == 2656);
static_assert(offsetof(_ZORU_OPTION, dwBitmapID) == 4);
static_assert(offsetof(_ZORU_OPTION, dwStringID) == 8);
static_assert(offsetof(_ZORU_OPTION, wchDisplayName) == 12);
static_assert(offsetof(_ZORU_OPTION, wchOptionName) == 532);
static_assert(offsetof(_ZORU_OPTION, dwIconID) == 1052);
static_assert(offsetof(_ZORU_OPTION, dwOptionState) == 1056);
static_assert(offsetof(_ZORU_OPTION, dwBaseState) == 1060);
static_assert(offsetof(_ZORU_OPTION, dwConstraintFlag) == 1064);
static_assert(offsetof(_ZORU_OPTION, dwCategory) == 1068);
static_assert(offsetof(_ZORU_OPTION, wchVocabNameSpace) == 1072);
static_assert(offsetof(_ZORU_OPTION, wchVocabMap) == 1592);
static_assert(offsetof(_ZORU_OPTION, wchPTDisplayName) == 2112);
static_assert(offsetof(_ZORU_OPTION, dwPTIdentityOption) == 2632);
static_assert(offsetof(_ZORU_OPTION, dwUserValue) == 2636);
static_assert(offsetof(_ZORU_OPTION, dwReselect) == 2640);
static_assert(offsetof(_ZORU_OPTION, pCustomData) == 2648);
