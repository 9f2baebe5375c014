// Where the tree-view page's frame (frame kind 7) is made for the presentation controller.
#pragma once

#include <windows.h>

#include <memory>

#include "presentation/frames/CZoruFrame.h"

// The tree-view frame over the PROPSHEETUI_INFO of the property-sheet call; null while this
// library has no tree-view frame (the tree-view page is then not added).
std::unique_ptr<CZoruFrame> MakeTreeViewFrame(HMODULE resources, void* frameData);
