// The presentation library's object, as its export CreateInstance returns it: one operation that
// shows a frame (property-sheet pages, a tree-view page or a modal pop-up) for a request block.
// The slot order is fixed between the two libraries: 0 ShowUI, 1 the destructor.
#pragma once

#include <windows.h>

class IZoruConfigUICallbacksIntf;
class IZoruSnapShot;
class CZoruTicketManager;
class CStringLocalize;
struct ZoruRequestBlock;

class IZoruPresentationIntf {
 public:
  // Modes of ShowUI.
  static constexpr DWORD ShowModePropertySheets = 1;
  static constexpr DWORD ShowModePopup = 2;

  // 0, or ZORU_FAILURE for a null argument or a container whose layout cannot be read. A pop-up
  // returns when its dialog is closed.
  [[nodiscard]] virtual DWORD ShowUI(IZoruConfigUICallbacksIntf* callbacks, IZoruSnapShot* snapshot,
                                     CZoruTicketManager* layoutTicketManager, ZoruRequestBlock* request,
                                     CStringLocalize* stringLocalizer, DWORD mode) = 0;
  virtual ~IZoruPresentationIntf() = default;
};

// The presentation library's exports, found by name.
using ZoruCreateInstanceProc = IZoruPresentationIntf* (*)(int argument);
using ZoruFreeInstanceProc = int (*)(IZoruPresentationIntf* object);
