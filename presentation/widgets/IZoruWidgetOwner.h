// What the widgets and their groups ask of the presentation controller that owns them: a user's
// change, the string localizer, the UI plug-in's callbacks and snapshot, the feature a dialog
// control stands for, the presentation library's module (the previews draw with it), and whether
// the person's changes were all taken before the settings are applied.
#pragma once

#include <windows.h>

#include "common/diagnostics/ZoruStatus.h"

class CStringLocalize;
class IZoruConfigUICallbacksIntf;
class IZoruSnapShot;
class IZoruWidget;

class IZoruWidgetOwner {
 public:
  virtual ~IZoruWidgetOwner() = default;
  virtual void OnWidgetChanged(IZoruWidget* widget, DWORD flags) = 0;
  // Null when the owner has none.
  virtual CStringLocalize* GetStringLocalizer() = 0;
  virtual IZoruConfigUICallbacksIntf* GetOwnerCallbacks() = 0;
  virtual IZoruSnapShot* GetSnapShot() = 0;
  // 0 for a control without feature.
  virtual DWORD GetFeatureForControl(int controlId) = 0;
  virtual HMODULE GetPresentationModule() = 0;
  // Records the window as the last active page (the tree-view page reports its activation here); 0
  // or the snapshot's failure status.
  [[nodiscard]] virtual DWORD SetActivePage(DWORD windowId) { return ZORU_FAILURE; }
  // 0 while every change of the person's was taken whole; ZORU_FAILURE once one was left on its
  // way (memory ran out), after which the settings must not be applied.
  [[nodiscard]] virtual DWORD ChangesTakenWhole() { return ZORU_SUCCESS; }
};
