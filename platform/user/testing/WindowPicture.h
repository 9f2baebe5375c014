// A window and the visible windows below it painted into a picture for a person to look at: the
// buttons, statics and edits drawn flat by their class, style and state (text, check marks,
// images), the owner-drawn ones by their owners and the list, scroll and common controls by
// themselves (WM_PAINT, so WM_DRAWITEM reaches the dialog), written as a PNG file with the drawing
// library's writer.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <cstdint>
#include <optional>
#include <string>

#include "standin/PngPicture.h"

namespace usertest {

// False when the window is none or the file cannot be written.
bool WriteWindowPng(HWND root, const std::string& path);
// The window's picture written to the test folder as `fileName` and read back; none (with the
// reason as a test failure) when it cannot be.
std::optional<PngPicture> PictureOf(HWND root, const std::string& fileName);
// A system colour (COLOR_*) as a picture's pixel holds it (0xRRGGBB).
std::uint32_t SystemPixel(int colourIndex);

}  // namespace usertest
