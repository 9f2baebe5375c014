// One option of the tree-view page (CAP_TREEVIEW_INFO row). The presentation library copies the
// record whole across the library boundary, so its layout is fixed.
#pragma once

#include <windows.h>

#include <cstddef>

#include "uiplugin/model/ZoruOption.h"

struct _TREEVIEW_FEATURE_INFO {
  DWORD dwSize;
  DWORD dwFeatureID;
  DWORD dwOptionID;
  WCHAR wchDisplayName[ZORU_TEXT_CHARS];
  WCHAR wchOptionDefaultName[ZORU_TEXT_CHARS];
  DWORD dwLevelCode;  // 2 for LevelID 1, 1 for LevelID 2, else 0
  DWORD dwStringID;
  DWORD dwLevelID;
  DWORD dwGroupID;
};

static_assert(sizeof(_TREEVIEW_FEATURE_INFO) == 1068);
static_assert(offsetof(_TREEVIEW_FEATURE_INFO, wchDisplayName) == 12);
static_assert(offsetof(_TREEVIEW_FEATURE_INFO, wchOptionDefaultName) == 532);
static_assert(offsetof(_TREEVIEW_FEATURE_INFO, dwLevelCode) == 1052);
static_assert(offsetof(_TREEVIEW_FEATURE_INFO, dwStringID) == 1056);
static_assert(offsetof(_TREEVIEW_FEATURE_INFO, dwLevelID) == 1060);
static_assert(offsetof(_TREEVIEW_FEATURE_INFO, dwGroupID) == 1064);
