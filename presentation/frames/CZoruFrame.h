// The base of the frames that put the widget groups of one container on the screen: the
// property-sheet pages (kind 1), the tree-view page (kind 7) and the modal pop-up (kind 2).
// A frame keeps the resource module and the frame data of the request block.
#pragma once

#include <windows.h>

class CZoruWidgetController;
class IZoruFrameHost;

class CZoruFrame {
 public:
  CZoruFrame(HMODULE resources, void* frameData) : m_resources(resources), m_frameData(frameData) {}
  virtual ~CZoruFrame() = default;
  CZoruFrame(const CZoruFrame&) = delete;
  CZoruFrame& operator=(const CZoruFrame&) = delete;

  // Kept for the slot order of the frames; never called.
  virtual int ReservedFrameHook() { return 0; }
  // Shows the groups of the registry; the sheet frames store each added page's handle in the
  // result slot and make the page of the start key the start page. 0.
  virtual int CreateFrames(CZoruWidgetController* groups, ULONG_PTR* resultSlot, int one, HMODULE resources,
                           DWORD startPageKey, IZoruFrameHost* controller) {
    return 0;
  }
  // What a frame answers for an Apply whose settings could not be written: the page refuses it and
  // the sheet stays open.
  static constexpr int ApplyRefused = -1;
  // A page's message that the frame takes part in.
  virtual int OnPageNotify(HWND page, UINT message, WPARAM wParam, LPARAM lParam) { return 0; }

  HMODULE Resources() const { return m_resources; }
  void* FrameData() const { return m_frameData; }

 private:
  HMODULE m_resources;
  void* m_frameData;
};
