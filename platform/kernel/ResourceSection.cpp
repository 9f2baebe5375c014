/*
 * Locates one named section in a 64-bit ELF file by walking its section headers, and copies out
 * that section's bytes on request. Both entry points open the file anew and share one search,
 * which checks the header and loads the name table before it compares names. One reports where the
 * section lies, for use with a loaded module; the other reads the bytes from the file.
 */
#include "ResourceSection.h"

#include <elf.h>

#include <cstring>
#include <fstream>

#include "ResourceBlobFormat.h"

namespace standin::kernel {

namespace {

// Bounds sizes taken from the file before they become allocations; exactly 256 MiB still passes.
constexpr uint64_t kLargestSection = 256u * 1024 * 1024;

bool ReadAt(std::ifstream& file, uint64_t offset, void* out, size_t size) {
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
  return static_cast<bool>(file);
}

bool FindIn(std::ifstream& file, ResourceSection* section) {
  Elf64_Ehdr header{};
  if (!ReadAt(file, 0, &header, sizeof header)) return false;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return false;
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum) {
    return false;
  }
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!ReadAt(file, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return false;
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  if (names.sh_size > kLargestSection) return false;
  // The extra zero byte ends the last name even when the table in the file does not, so strcmp
  // stays inside the buffer.
  std::vector<char> nameTable(names.sh_size + 1, '\0');
  if (!ReadAt(file, names.sh_offset, nameTable.data(), names.sh_size)) return false;
  for (const Elf64_Shdr& candidate : sections) {
    // A NOBITS section occupies no bytes in the file, so there would be nothing to read.
    if (candidate.sh_name >= names.sh_size || candidate.sh_type == SHT_NOBITS) continue;
    if (std::strcmp(nameTable.data() + candidate.sh_name, rsrcblob::kSectionName) != 0) continue;
    if (candidate.sh_size > kLargestSection) return false;
    section->address = candidate.sh_addr;
    section->fileOffset = candidate.sh_offset;
    section->size = candidate.sh_size;
    return true;
  }
  return false;
}

}  // namespace

bool FindResourceSection(const std::string& hostPath, ResourceSection* section) {
  std::ifstream file(hostPath, std::ios::binary);
  return file && FindIn(file, section);
}

bool ReadResourceSection(const std::string& hostPath, std::vector<uint8_t>* bytes) {
  std::ifstream file(hostPath, std::ios::binary);
  ResourceSection section;
  if (!file || !FindIn(file, &section)) return false;
  bytes->resize(section.size);
  return ReadAt(file, section.fileOffset, bytes->data(), bytes->size());
}

}  // namespace standin::kernel
