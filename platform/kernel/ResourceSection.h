// Internal to the platform stand-in: where a shared object's resource section lies, read from the
// section headers of its ELF file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin::kernel {

struct ResourceSection {
  uint64_t address = 0;  // virtual address in the module (add the load base)
  uint64_t fileOffset = 0;
  uint64_t size = 0;
};

// Finds the resource section of an ELF file; false when the file cannot be read, is no 64-bit
// ELF file or has no such section.
bool FindResourceSection(const std::string& hostPath, ResourceSection* section);
// Reads the bytes of the resource section of an ELF file; false as above.
bool ReadResourceSection(const std::string& hostPath, std::vector<uint8_t>* bytes);

}  // namespace standin::kernel
