// The text encodings of job and user names in the job language, and which characters each lets
// through between quotes. A character it does not let through is sent as "~".
#pragma once

#include <windows.h>

// Index 0 to 4 of the private PDEV record's encoding; a higher index names none.
constexpr DWORD TEXT_ENCODING_COUNT = 5;
extern const LPCWSTR TextEncodingNames[TEXT_ENCODING_COUNT];

// The encoding's name, or null for an index without one.
LPCWSTR TextEncodingName(DWORD index);
// Whether a code unit may be sent under the encoding's name; a null or unknown name allows only
// printable 7-bit characters other than the quotation mark.
bool IsAllowedInEncoding(WCHAR unit, LPCWSTR encodingName);
// Replaces each character the encoding does not let through by "~"; a text of "~" only becomes
// empty. Answers whether anything was replaced.
bool ReplaceNotAllowedInEncoding(LPWSTR text, LPCWSTR encodingName);
