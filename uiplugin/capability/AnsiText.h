// Texts of the data file are in the ANSI code page; the records hold them as wide text in fields
// of a fixed size.
#pragma once

#include <windows.h>

#include <cstddef>

// Converts the text into the field (MB_PRECOMPOSED), cut to the field's size; a null text leaves
// the field empty. False when the conversion fails (the field is then empty and the thread's last
// error says why).
bool AnsiToField(const char* text, LPWSTR field, size_t fieldChars);
