// Layout of the resource blob that the resource compiler places in a module's ".ocelrsrc" ELF
// section and that the resource functions read, both from a loaded module and from a file on disk.
// Shared by the compiler (tools/rescomp) and the kernel; plain integers only, little-endian.
//
// A section holds one or more blobs one after another (the linker concatenates the sections of
// several objects); each blob starts 8-byte aligned and its size is a multiple of 8:
//   header (24 bytes) | entries (20 bytes each) | names | data
// Entries are sorted the way the platform orders a resource directory: by type, then name, then
// language; named ids before numbered ones, names by their upper-case text, numbers ascending.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rsrcblob {

inline constexpr char kSectionName[] = ".ocelrsrc";
inline constexpr char kMagic[8] = {'O', 'C', 'E', 'L', 'R', 'S', 'C', '1'};
inline constexpr uint32_t kAlignment = 8;

// A type or name field: a number (0..0xFFFF) or, with kNamedBit set, the offset from the blob's
// start of a counted name: u16 length, then that many UTF-16 units (upper case, no terminator).
inline constexpr uint32_t kNamedBit = 0x80000000u;

struct Header {
  char magic[8];
  uint32_t totalSize;   // bytes of this blob, a multiple of kAlignment
  uint32_t entryCount;  // entries following the header
  uint32_t reserved[2];
};

struct Entry {
  uint32_t type;
  uint32_t name;
  uint16_t language;
  uint16_t reserved;
  uint32_t dataOffset;  // from the blob's start, 4-byte aligned
  uint32_t dataSize;
};

static_assert(sizeof(Header) == 24, "blob header layout");
static_assert(sizeof(Entry) == 20, "blob entry layout");
static_assert(offsetof(Entry, dataOffset) == 12, "blob entry layout");

}  // namespace rsrcblob
