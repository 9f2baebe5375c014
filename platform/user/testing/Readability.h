// The readability rule of a dialog, as a person reads it: of its visible controls, every text whole
// in its control (a static's text wrapped at its words), every input (edit, combo box, list box,
// track bar) labelled by a text left of it on its row or just above it, every push button
// captioned, no read-only text line left empty, no control on top of another (but the owner-drawn
// parts of one picture, one inside the other) and none outside the dialog; a dialog with a title bar
// has a title of its own (not "Dialog").
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace usertest {

// How the dialog is read: as a person reaches it, its title and its filled-in lines counted too; or
// for its layout alone, laid out with stand-in texts and no title set.
enum class Reading { AsReached, LayoutOnly };

// The faults of the dialog, one line each naming the control ("control 1662: no caption"); none
// when it reads well.
std::vector<std::string> ReadabilityFaults(HWND dialog, Reading reading = Reading::AsReached);

// The visible child windows of a dialog, in their order.
std::vector<HWND> ShownChildren(HWND dialog);

}  // namespace usertest
