// Text conversions between the DOM's wide strings and the UTF-8 of the XML library.
#pragma once

#include <string>

#include "oleauto.h"

namespace ole::xml {

// UTF-8 of a counted wide string (a null string is empty); unpaired surrogates become U+FFFD.
std::string Utf8FromBstr(BSTR text);
std::string Utf8FromWide(const WCHAR* text, size_t length);
// A new BSTR of UTF-8 text (null text gives an empty, allocated string); null when memory runs out.
BSTR BstrFromUtf8(const char* text);
inline BSTR BstrFromUtf8(const unsigned char* text) { return BstrFromUtf8(reinterpret_cast<const char*>(text)); }
// Writes a new BSTR to *out: S_OK, or E_OUTOFMEMORY with *out null.
HRESULT ReturnText(const std::string& text, BSTR* out);
// The text of a string the XML library allocated (null is empty), which is freed whether or not
// the copy can be made.
std::string TakeXmlText(unsigned char* text);

}  // namespace ole::xml
