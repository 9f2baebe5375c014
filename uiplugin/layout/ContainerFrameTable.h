// The fixed table of the UI containers: each container name with its container id and the kind
// of frame that shows it (1 property-sheet pages, 2 modal pop-up dialog, 7 tree-view page).
#pragma once

#include <windows.h>

struct ContainerFrameRow {
  const char* name;
  DWORD containerId;
  DWORD frameKind;
};

constexpr DWORD FrameKindPropertySheet = 1;
constexpr DWORD FrameKindPopup = 2;
constexpr DWORD FrameKindTreeView = 7;

constexpr ContainerFrameRow ContainerFrameTable[] = {
    {"DocPropSheet", 2, FrameKindPropertySheet},
    {"DevicePropSheet", 3, FrameKindPropertySheet},
    {"CustomPaper", 4, FrameKindPopup},
    {"Resolution1", 5, FrameKindPopup},
    {"Resolution2", 6, FrameKindPopup},
    {"Resolution3", 10, FrameKindPopup},
    {"AdvancedColorSettings", 7, FrameKindPopup},
    {"CustomPrintingShortCutSaveAsPopUp", 8, FrameKindPopup},
    {"CPSUITreeView", 11, FrameKindTreeView},
    {"CPSUIDevTreeView", 12, FrameKindTreeView},
    {"PaperSizeTreeView", 13, FrameKindPopup},
    {"Margin/LayoutPopUp", 9, FrameKindPopup},
    {"CustomPrintPopUp", 14, FrameKindPopup},
    {"AdvancedColorBalanceAdjustments", 15, FrameKindPopup},
    {"PaperTypeTreeView", 16, FrameKindPopup},
    {"Add Custom Media", 17, FrameKindPopup},
    {"Feature unavailable", 18, FrameKindPopup},
    {"QuicksetSavePopUp", 19, FrameKindPopup},
    {"FeatureUnavailableWithDescription", 20, FrameKindPopup},
    {"InfoMessage", 21, FrameKindPopup},
};
static_assert(sizeof(ContainerFrameTable) / sizeof(ContainerFrameTable[0]) == 20);
