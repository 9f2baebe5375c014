// The text form of the private devmode block in PrintTickets: standard base64 with "=" fill and no
// line breaks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "common/devmode/TPrivateDm.h"

namespace PrivateDevmodeBase64 {

// Three bytes a group give four characters; a last group of one or two bytes gives two or three
// characters and "=" up to four. No bytes give no text.
std::string Encode(const BYTE* bytes, size_t length);

// Four characters a group give three bytes; decoding stops at the first "=" or at the first
// character outside the alphabet, and a last group of two or three characters gives one or two
// bytes. Bytes beyond capacity are dropped. Returns the number of bytes written.
size_t Decode(std::string_view text, BYTE* output, size_t capacity);

// The bytes a well-formed text decodes to: whole groups of four alphabet characters, with one or
// two "=" only at the very end.
bool IsWellFormed(std::string_view text);
size_t DecodedLength(std::string_view wellFormedText);

// The text of one whole block of this driver (its size, signature, identity, payload bound and
// checksums sound, its settings of this driver's vocabulary and readable) decoded into *block;
// false, with *block undefined, for any other text.
bool DecodeBlock(std::string_view text, _TPrivateDm* block);

}  // namespace PrivateDevmodeBase64
