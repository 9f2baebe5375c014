// The layout an oversize paper is printed at, one rule for every reader of the layout with margins
// (feature 4273): the settings importer (the job's layout line and margins), the ticket's imageable
// area, the custom forms' margins and the private job data all take it from here. An oversize paper
// (categories 4 to 7) is laid out at the oversize option, whose margins lie outside the page,
// whatever the feature holds; borderless printing, which has no layout with margins, keeps its own.
#pragma once

#include <windows.h>

class IZoruSnapShot;

namespace oversizelayout {

// The oversize option of the layout with margins.
constexpr DWORD OversizeOption = 2;

// Whether the model's current paper is an oversize one.
bool PaperIsOversize(IZoruSnapShot& snapshot);
// The option of the layout with margins the page is laid out at: OversizeOption while the paper is
// oversize, else the option selected.
DWORD LayoutOption(IZoruSnapShot& snapshot, DWORD selected);

}  // namespace oversizelayout
