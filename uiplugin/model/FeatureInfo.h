// The feature snapshot's record of one feature: its basic, PrintSchema and UI records and its
// options. The presentation library reads the three record pointers by this layout.
#pragma once

#include <windows.h>

#include <cstddef>

#include "uiplugin/model/FeatureBasicInfo.h"
#include "uiplugin/model/FeaturePTPCInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"
#include "uiplugin/model/KeyedSequence.h"
#include "uiplugin/model/TreeViewFeatureInfo.h"
#include "uiplugin/model/ZoruOption.h"

struct _FEATURE_INFO {
  _FEATURE_BASIC_INFO* pBasicInfo = nullptr;       // never null once added
  _FEATURE_PTPC_INFO* pPrintTicketInfo = nullptr;  // null until attached
  _FEATURE_UI_INFO* pUIInfo = nullptr;             // null until attached
  KeyedSequence<_ZORU_OPTION> options;             // a position is the index in this sequence
  KeyedSequence<_TREEVIEW_FEATURE_INFO> treeViewOptions;
};

static_assert(offsetof(_FEATURE_INFO, pBasicInfo) == 0);
static_assert(offsetof(_FEATURE_INFO, pPrintTicketInfo) == 8);
static_assert(offsetof(_FEATURE_INFO, pUIInfo) == 16);
