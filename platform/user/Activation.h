// Activation of top-level windows, shared by focus changes, showing windows and dialogs.
#pragma once

#include <windows.h>

namespace user {

// Makes a top-level window the active one (WM_ACTIVATE to the old and the new). With forFocus the
// activation comes from SetFocus, which sets the focus itself: the default handlers leave it.
void Activate(HWND root, bool forFocus);
bool ActivatingForFocus();

}  // namespace user
