// The text of windows: copying it out the platform's way.
#pragma once

#include <windows.h>

#include <string>

namespace user {

// Copies the text into a buffer of `capacity` characters, cut to fit and terminated; answers
// the characters copied (0 and nothing written when there is no room).
int CopyText(const std::u16string& text, LPWSTR buffer, int capacity);
std::u16string TextOf(LPCWSTR text);

}  // namespace user
