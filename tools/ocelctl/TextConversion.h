// UTF-8 (the terminal's text) to and from UTF-16 (the platform's text).
#pragma once

#include <windows.h>

#include <string>

std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);
// A terminated platform text; empty for null.
std::string WideToUtf8(LPCWSTR text);
// The characters of a UTF-8 text, as wide as a terminal shows it ("größte" is six).
size_t ShownWidth(const std::string& text);
// The text with its ASCII letters in lower case (names typed on the command line).
std::string Lower(std::string text);
// Whether two names are the same without regard to case, as the platform's case-blind comparison
// (the driver's) takes every letter.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);
