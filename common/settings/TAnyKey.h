// Key types of the typed settings store and the key as one value.
#pragma once

#include <windows.h>

// Numbered 0 to 4 in this order everywhere: arrays, payload sections, loops.
enum EKeyType : DWORD {
  EKeyType_Bool = 0,
  EKeyType_Dword = 1,
  EKeyType_Enum = 2,
  EKeyType_String = 3,
  EKeyType_Data = 4,
};

constexpr DWORD KEY_TYPE_COUNT = 5;

// The vocabulary: how many keys each type has. Databases, helpers and stored blocks of this
// version have exactly these counts.
constexpr DWORD SETTINGS_VOCABULARY_VERSION = 0x10000000;
constexpr DWORD BOOL_KEY_COUNT = 48;
constexpr DWORD DWORD_KEY_COUNT = 374;
constexpr DWORD ENUM_KEY_COUNT = 24;
constexpr DWORD STRING_KEY_COUNT = 32;
constexpr DWORD DATA_KEY_COUNT = 3;
constexpr DWORD VOCABULARY_KEY_COUNTS[KEY_TYPE_COUNT] = {BOOL_KEY_COUNT, DWORD_KEY_COUNT, ENUM_KEY_COUNT,
                                                         STRING_KEY_COUNT, DATA_KEY_COUNT};

// A data block's size is kept in 16 bits.
constexpr DWORD MAX_DATA_BLOCK_SIZE = 0xFFFF;

// One key of any type, as passed between the store's parts.
struct TAnyKey {
  DWORD dwKeyType;
  DWORD dwKey;
};
static_assert(sizeof(TAnyKey) == 8, "TAnyKey is two 32-bit numbers");

// One-letter key types, so that long tables of keys read as {B, 39}, {D, 333}, ...
namespace KeyTypeLetters {
constexpr DWORD B = EKeyType_Bool;
constexpr DWORD D = EKeyType_Dword;
constexpr DWORD E = EKeyType_Enum;
constexpr DWORD S = EKeyType_String;
constexpr DWORD A = EKeyType_Data;
}  // namespace KeyTypeLetters

// Bytes of a bit array for a key count.
constexpr DWORD BitArrayByteLength(DWORD count) { return (count + 7) / 8; }
