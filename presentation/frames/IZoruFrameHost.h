// What a frame asks of the presentation controller that made it: the page that became active, a
// refresh of a page's widgets from the snapshot, the UI plug-in's callbacks and the string
// localizer, the frame itself (the page procedure reaches the frame through its host), and whether
// the person's changes were all taken before the settings are applied.
#pragma once

#include <windows.h>

class CStringLocalize;
class CZoruFrame;
class CZoruWidgetGroup;
class IZoruConfigUICallbacksIntf;

class IZoruFrameHost {
 public:
  virtual ~IZoruFrameHost() = default;
  // Stores the window id as the last active property-sheet page.
  [[nodiscard]] virtual DWORD SetActivePage(DWORD windowId) = 0;
  // The page's widgets take the snapshot's options and values again, then every widget of a
  // changed feature does.
  [[nodiscard]] virtual DWORD RefreshPage(CZoruWidgetGroup* page) = 0;
  virtual IZoruConfigUICallbacksIntf* GetOwnerCallbacks() = 0;
  virtual CStringLocalize* GetStringLocalizer() = 0;
  virtual CZoruFrame* GetFrame() = 0;
  // 0 while every change of the person's was taken whole; ZORU_FAILURE once one was left on its
  // way (memory ran out), after which the settings must not be applied.
  [[nodiscard]] virtual DWORD ChangesTakenWhole() = 0;
};
