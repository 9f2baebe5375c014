// UTF-8 (the terminal's text) to and from UTF-16 (the platform's text).
#pragma once

#include <windows.h>

#include <string>

std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);
// A terminated platform text; empty for null.
std::string WideToUtf8(LPCWSTR text);
// The text with its ASCII letters in lower case (names typed on the command line).
std::string Lower(std::string text);
