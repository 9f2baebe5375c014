// The readability rule of a dialog, as a person reads it: of its visible controls, every text whole
// in its control (a static's text wrapped at its words), every input (edit, combo box, list box,
// track bar) labelled by a text left of it on its row or just above it, every push button
// captioned, no control on top of another (but the owner-drawn parts of one picture, one inside the
// other) and none outside the dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace usertest {

// The faults of the dialog, one line each naming the control ("control 1662: no caption"); none
// when it reads well.
std::vector<std::string> ReadabilityFaults(HWND dialog);

// The visible child windows of a dialog, in their order.
std::vector<HWND> ShownChildren(HWND dialog);

}  // namespace usertest
