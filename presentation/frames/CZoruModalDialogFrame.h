// The modal pop-up (frame kind 2): the dialog of the requested window's template, run to its end
// by ModalDialogProc over the window's group. OK keeps what changed; Cancel and the close box put
// every widget back to the value it had when the dialog opened.
#pragma once

#include "presentation/frames/CZoruFrame.h"

class CZoruModalDialogFrame : public CZoruFrame {
 public:
  // frameData: the pop-up parameters (window id first, owner window at byte 24).
  CZoruModalDialogFrame(HMODULE resources, void* frameData) : CZoruFrame(resources, frameData) {}

  int CreateFrames(CZoruWidgetController* groups, ULONG_PTR* resultSlot, int one, HMODULE resources, DWORD startPageKey,
                   IZoruFrameHost* controller) override;
};

// The dialog procedure of a CZoruModalDialogFrame.
INT_PTR CALLBACK ModalDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
