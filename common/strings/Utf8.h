// UTF-16 text as UTF-8, the way the platform converts it (CP_UTF8).
#pragma once

#include <string>

std::string Utf8FromUtf16(const std::u16string& text);
