// The configuration controller as its capability ticket manager sees it: where the records of the
// capability tables go.
#pragma once

#include <windows.h>

#include "uiplugin/model/FeatureBasicInfo.h"
#include "uiplugin/model/TreeViewFeatureInfo.h"
#include "uiplugin/model/ZoruOption.h"

class IZoruSnapShot;

class IZoruCapabilitySink {
 public:
  virtual ~IZoruCapabilitySink() = default;

  // Each takes the record (freed when it is not kept).
  [[nodiscard]] virtual DWORD featureBasicDetails(_FEATURE_BASIC_INFO* basicInfo) = 0;
  [[nodiscard]] virtual DWORD OptionsFactory(DWORD featureId, DWORD optionId, _ZORU_OPTION* option) = 0;
  [[nodiscard]] virtual DWORD featureTreeViewDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) = 0;
  // Null while the controller has no snapshot.
  virtual IZoruSnapShot* GetSnapShot() = 0;
};
