// Module files made by hand for the tests and the fuzzing program of the version functions: the
// smallest shared-object file whose resource section holds one version resource of the given
// bytes, laid out as the resource compiler lays it out (ResourceBlobFormat.h), and the nodes of a
// version tree to fill it with.
#pragma once

#include <elf.h>

#include <cstring>
#include <string>
#include <vector>

#include "ResourceBlobFormat.h"
#include "windows.h"

namespace versiontest {

inline void Append(std::vector<BYTE>& bytes, const void* data, size_t size) {
  const BYTE* begin = static_cast<const BYTE*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

inline void PadTo(std::vector<BYTE>& bytes, size_t alignment) {
  while (bytes.size() % alignment != 0) bytes.push_back(0);
}

// One node of a version tree: {wLength, wValueLength, wType, key, value, children}, the value and
// each child 32-bit aligned. wLength is the node's real size unless claimedLength is given.
inline std::vector<BYTE> VersionNode(const std::u16string& key, WORD type, WORD valueLength,
                                     const std::vector<BYTE>& value, const std::vector<BYTE>& children = {},
                                     int claimedLength = -1) {
  std::vector<BYTE> node(3 * sizeof(WORD));
  std::memcpy(node.data() + 2, &valueLength, sizeof valueLength);
  std::memcpy(node.data() + 4, &type, sizeof type);
  Append(node, key.c_str(), (key.size() + 1) * sizeof(char16_t));
  PadTo(node, 4);
  Append(node, value.data(), value.size());
  PadTo(node, 4);
  Append(node, children.data(), children.size());
  const WORD length = static_cast<WORD>(claimedLength >= 0 ? claimedLength : static_cast<int>(node.size()));
  std::memcpy(node.data(), &length, sizeof length);
  return node;
}

// A text value with its terminator, as the bytes of a node.
inline std::vector<BYTE> TextValue(const std::u16string& text) {
  std::vector<BYTE> bytes;
  Append(bytes, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return bytes;
}

// An ELF file of sections only: the resource section with one blob holding the version resource
// (type 16, name 1, English (United States)), and the section names.
inline std::vector<BYTE> ModuleWithVersionResource(const std::vector<BYTE>& version) {
  std::vector<BYTE> blob(sizeof(rsrcblob::Header) + sizeof(rsrcblob::Entry));
  rsrcblob::Header header{};
  std::memcpy(header.magic, rsrcblob::kMagic, sizeof header.magic);
  header.entryCount = 1;
  rsrcblob::Entry entry{};
  entry.type = 16;
  entry.name = 1;
  entry.language = 1033;
  entry.dataOffset = static_cast<uint32_t>(blob.size());
  entry.dataSize = static_cast<uint32_t>(version.size());
  Append(blob, version.data(), version.size());
  PadTo(blob, rsrcblob::kAlignment);
  header.totalSize = static_cast<uint32_t>(blob.size());
  std::memcpy(blob.data(), &header, sizeof header);
  std::memcpy(blob.data() + sizeof header, &entry, sizeof entry);

  static constexpr char kNames[] = "\0.ocelrsrc\0.shstrtab";
  std::vector<BYTE> file(sizeof(Elf64_Ehdr));
  const size_t blobOffset = file.size();
  Append(file, blob.data(), blob.size());
  const size_t namesOffset = file.size();
  Append(file, kNames, sizeof kNames);
  PadTo(file, 8);

  Elf64_Shdr sections[3] = {};
  sections[1].sh_name = 1;
  sections[1].sh_type = SHT_PROGBITS;
  sections[1].sh_offset = blobOffset;
  sections[1].sh_size = blob.size();
  sections[2].sh_name = 11;
  sections[2].sh_type = SHT_STRTAB;
  sections[2].sh_offset = namesOffset;
  sections[2].sh_size = sizeof kNames;
  Elf64_Ehdr elf{};
  std::memcpy(elf.e_ident, ELFMAG, SELFMAG);
  elf.e_ident[EI_CLASS] = ELFCLASS64;
  elf.e_ident[EI_DATA] = ELFDATA2LSB;
  elf.e_ident[EI_VERSION] = EV_CURRENT;
  elf.e_type = ET_DYN;
  elf.e_machine = EM_X86_64;
  elf.e_version = EV_CURRENT;
  elf.e_ehsize = sizeof(Elf64_Ehdr);
  elf.e_shoff = file.size();
  elf.e_shentsize = sizeof(Elf64_Shdr);
  elf.e_shnum = 3;
  elf.e_shstrndx = 2;
  std::memcpy(file.data(), &elf, sizeof elf);
  Append(file, sections, sizeof sections);
  return file;
}

}  // namespace versiontest
