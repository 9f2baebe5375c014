#include "presentation/frames/TreeViewFrameSlot.h"

std::unique_ptr<CZoruFrame> MakeTreeViewFrame(HMODULE, void*) { return nullptr; }
