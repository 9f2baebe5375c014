// Pictures of windows for tests: the system's picture of a window (standin/WindowPicture.h) written
// to the test folder and read back, and the system colours as a picture holds them.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <cstdint>
#include <optional>
#include <string>

#include "standin/PngPicture.h"
#include "standin/WindowPicture.h"

namespace usertest {

using standin::WriteWindowPng;
// The window's picture written to the test folder as `fileName` and read back; none (with the
// reason as a test failure) when it cannot be.
std::optional<PngPicture> PictureOf(HWND root, const std::string& fileName);
// A system colour (COLOR_*) as a picture's pixel holds it (0xRRGGBB).
std::uint32_t SystemPixel(int colourIndex);

}  // namespace usertest
