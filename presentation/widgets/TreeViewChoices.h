// The choices of a tree item's list (TVOT_COMBOBOX) carry their option ids, as a feature's option
// ids need not be 1 to n (a medium added later gets a higher id): entry j's lParam is its option's id.
#pragma once

#include <windows.h>

#include <compstui.h>

namespace treeviewchoices {

// The option id of the entry at a selection (0 past the list's end); the selection + 1 for a list
// built without ids.
int OptionIdAt(const OPTTYPE* type, LONG selection);

// The selection that shows an option; -1 when the list has ids and none is the option's, the
// option - 1 for a list built without ids.
LONG SelectionOf(const OPTTYPE* type, int optionId);

}  // namespace treeviewchoices
