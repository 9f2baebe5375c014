/*
 * Builds the tree-view frame and hands its ownership over as a CZoruFrame.
 */
#include "presentation/frames/TreeViewFrameSlot.h"

#include "presentation/frames/CZoruCPSUITreeViewFrame.h"

std::unique_ptr<CZoruFrame> MakeTreeViewFrame(HMODULE resources, void* frameData) {
  return std::make_unique<CZoruCPSUITreeViewFrame>(resources, frameData);
}
