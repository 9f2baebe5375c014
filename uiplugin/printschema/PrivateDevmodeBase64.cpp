/*
 * Converts bytes to base64 text and back, and accepts a decoded text as a private devmode block
 * only after checking it. Both directions work on 24-bit groups, three bytes against four six-bit
 * characters, and the order of kAlphabet must match the ranges in IndexOf. Decode simply stops at
 * a character it cannot use, so DecodeBlock has the form and length of the text checked before it
 * lets Decode write into the block.
 */
#include "uiplugin/printschema/PrivateDevmodeBase64.h"

#include <cstring>

#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"

namespace PrivateDevmodeBase64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kFill = '=';

// The character's index in the alphabet, or -1.
int IndexOf(char character) {
  if (character >= 'A' && character <= 'Z') return character - 'A';
  if (character >= 'a' && character <= 'z') return character - 'a' + 26;
  if (character >= '0' && character <= '9') return character - '0' + 52;
  if (character == '+') return 62;
  if (character == '/') return 63;
  return -1;
}

}  // namespace

std::string Encode(const BYTE* bytes, size_t length) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((length + 2) / 3 * 4);
  for (size_t at = 0; at < length; at += 3) {
    const size_t taken = length - at < 3 ? length - at : 3;
    // Absent bytes count as zero bits: the single byte 0x66 gives 0x660000, whose first two
    // indexes, 25 and 32, are "Zg".
    const unsigned group = (static_cast<unsigned>(bytes[at]) << 16) |
                           (taken > 1 ? static_cast<unsigned>(bytes[at + 1]) << 8 : 0u) |
                           (taken > 2 ? static_cast<unsigned>(bytes[at + 2]) : 0u);
    text.push_back(kAlphabet[(group >> 18) & 0x3F]);
    text.push_back(kAlphabet[(group >> 12) & 0x3F]);
    text.push_back(taken > 1 ? kAlphabet[(group >> 6) & 0x3F] : kFill);
    text.push_back(taken > 2 ? kAlphabet[group & 0x3F] : kFill);
  }
  return text;
}

size_t Decode(std::string_view text, BYTE* output, size_t capacity) {
  size_t written = 0;
  // Counts even the bytes it drops; the return clamps the count to the capacity. The cast keeps
  // the low eight bits, so callers need not mask.
  auto put = [&](unsigned value) {
    if (written < capacity) output[written] = static_cast<BYTE>(value);
    ++written;
  };
  unsigned group = 0;
  int count = 0;
  for (const char character : text) {
    const int index = IndexOf(character);
    if (index < 0) break;
    group = (group << 6) | static_cast<unsigned>(index);
    if (++count == 4) {
      put(group >> 16);
      put(group >> 8);
      put(group);
      group = 0;
      count = 0;
    }
  }
  // Two characters hold 12 bits, one byte and four spare bits; three hold 18, two bytes and two
  // spare. A lone leftover character is less than a byte and gives nothing.
  if (count == 2) put(group >> 4);
  if (count == 3) {
    put(group >> 10);
    put(group >> 2);
  }
  return written < capacity ? written : capacity;
}

bool IsWellFormed(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  // Takes at most two fills, so in "Q===" one "=" stays in the body and is refused there.
  size_t fill = 0;
  while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == kFill) ++fill;
  for (size_t at = 0; at < text.size() - fill; ++at) {
    if (IndexOf(text[at]) < 0) return false;
  }
  return true;
}

size_t DecodedLength(std::string_view wellFormedText) {
  size_t fill = 0;
  while (fill < 2 && fill < wellFormedText.size() && wellFormedText[wellFormedText.size() - 1 - fill] == kFill) ++fill;
  // 5,596 characters with one fill give 1399 * 3 - 1 = 4,196 bytes.
  return wellFormedText.size() / 4 * 3 - fill;
}

bool DecodeBlock(std::string_view text, _TPrivateDm* block) {
  // The length is compared before decoding, so a text of another size never touches *block.
  if (block == nullptr || !IsWellFormed(text) || DecodedLength(text) != PRIVATEDM_SIZE ||
      Decode(text, reinterpret_cast<BYTE*>(block), sizeof(*block)) != PRIVATEDM_SIZE) {
    return false;
  }
  // The payload length is bounded before the importer looks at the settings.
  return block->dwSize == PRIVATEDM_SIZE && block->dwSignature == PRIVATEDM_SIGNATURE &&
         std::memcmp(&block->tGuid, &PRIVATEDM_GUID, sizeof(GUID)) == 0 &&
         block->cbPayload <= PRIVATEDM_PAYLOAD_FIELD_SIZE &&
         CZoruPrivateDevmodeSettingsImporter::IsReadableBlock(block);
}

}  // namespace PrivateDevmodeBase64
