// The PrintSchema names of a feature. The text "0" stands for an absent name.
#pragma once

#include <windows.h>

#include <cstddef>

#include "uiplugin/model/ZoruOption.h"

struct _FEATURE_PTPC_INFO {
  DWORD dwReserved[2];
  WCHAR wchVocabNameSpace[ZORU_TEXT_CHARS];
  WCHAR wchVocabMap[ZORU_TEXT_CHARS];  // the PrintSchema feature name
  WCHAR wchDisplayName[ZORU_TEXT_CHARS];
};

static_assert(sizeof(_FEATURE_PTPC_INFO) == 1568);
static_assert(offsetof(_FEATURE_PTPC_INFO, wchVocabNameSpace) == 8);
static_assert(offsetof(_FEATURE_PTPC_INFO, wchVocabMap) == 528);
static_assert(offsetof(_FEATURE_PTPC_INFO, wchDisplayName) == 1048);
