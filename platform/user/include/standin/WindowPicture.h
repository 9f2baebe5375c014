// A window and the visible windows below it painted into a picture for a person to look at: the
// buttons, statics and edits drawn flat by their class, style and state (text, check marks,
// images), the owner-drawn ones by their owners and the list, scroll and common controls by
// themselves (WM_PAINT, so WM_DRAWITEM reaches the dialog), written as a PNG file with the drawing
// library's writer. The picture is the window's whole rectangle.
#pragma once

#include <windows.h>

#include <string>

namespace standin {

// False when the window is none or the file cannot be written.
bool WriteWindowPng(HWND root, const std::string& path);

}  // namespace standin
