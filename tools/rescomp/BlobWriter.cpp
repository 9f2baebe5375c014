#include "tools/rescomp/BlobWriter.h"

#include <cstring>
#include <iomanip>

#include "ResourceBlobFormat.h"

namespace rescomp {

namespace {

size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

void PutDword(std::vector<uint8_t>& blob, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) blob[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutWord(std::vector<uint8_t>& blob, size_t offset, uint16_t value) {
  blob[offset] = static_cast<uint8_t>(value & 0xFF);
  blob[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Appends a counted name once and answers the field value that refers to it.
uint32_t IdField(std::vector<uint8_t>& names, size_t namesStart, const ResourceId& id) {
  if (!id.named) return id.number;
  const uint32_t offset = static_cast<uint32_t>(namesStart + names.size());
  names.push_back(static_cast<uint8_t>(id.name.size() & 0xFF));
  names.push_back(static_cast<uint8_t>(id.name.size() >> 8));
  for (char16_t c : id.name) {
    names.push_back(static_cast<uint8_t>(c & 0xFF));
    names.push_back(static_cast<uint8_t>(c >> 8));
  }
  return offset | rsrcblob::kNamedBit;
}

}  // namespace

std::vector<uint8_t> BlobWriter::Build(const ResourceSet& set) {
  const std::vector<Resource> resources = set.Sorted();
  const size_t entriesStart = sizeof(rsrcblob::Header);
  const size_t namesStart = entriesStart + resources.size() * sizeof(rsrcblob::Entry);

  std::vector<uint8_t> names;
  std::vector<std::pair<uint32_t, uint32_t>> idFields;
  for (const Resource& r : resources) {
    const uint32_t type = IdField(names, namesStart, r.type);
    const uint32_t name = IdField(names, namesStart, r.name);
    idFields.emplace_back(type, name);
  }

  std::vector<uint8_t> blob(AlignUp(namesStart + names.size(), 4), 0);
  if (!names.empty()) std::memcpy(blob.data() + namesStart, names.data(), names.size());
  for (size_t i = 0; i < resources.size(); ++i) {
    const size_t dataOffset = blob.size();
    blob.insert(blob.end(), resources[i].data.begin(), resources[i].data.end());
    blob.resize(AlignUp(blob.size(), 4), 0);
    const size_t entry = entriesStart + i * sizeof(rsrcblob::Entry);
    PutDword(blob, entry + offsetof(rsrcblob::Entry, type), idFields[i].first);
    PutDword(blob, entry + offsetof(rsrcblob::Entry, name), idFields[i].second);
    PutWord(blob, entry + offsetof(rsrcblob::Entry, language), resources[i].language);
    PutDword(blob, entry + offsetof(rsrcblob::Entry, dataOffset), static_cast<uint32_t>(dataOffset));
    PutDword(blob, entry + offsetof(rsrcblob::Entry, dataSize), static_cast<uint32_t>(resources[i].data.size()));
  }
  blob.resize(AlignUp(blob.size(), rsrcblob::kAlignment), 0);

  std::memcpy(blob.data(), rsrcblob::kMagic, sizeof rsrcblob::kMagic);
  PutDword(blob, offsetof(rsrcblob::Header, totalSize), static_cast<uint32_t>(blob.size()));
  PutDword(blob, offsetof(rsrcblob::Header, entryCount), static_cast<uint32_t>(resources.size()));
  return blob;
}

void BlobWriter::WriteSource(std::ostream& out, const std::vector<uint8_t>& blob, const std::string& scriptName) {
  out << "// Generated from the resource script " << scriptName << "; do not edit.\n"
      << "// The module's resources, found by the resource functions in the \"" << rsrcblob::kSectionName
      << "\" section.\n\n"
      << "namespace {\n"
      << "alignas(" << rsrcblob::kAlignment << ") __attribute__((section(\"" << rsrcblob::kSectionName
      << "\"), used))\n"
      // The section holds the blobs and their padding only: clang's address sanitizer would put a
      // poisoned redzone behind the array, inside the section the reader walks.
      << "#if defined(__clang__)\n__attribute__((no_sanitize(\"address\")))\n#endif\n"
      << "const unsigned char kModuleResources[" << blob.size() << "] = {";
  for (size_t i = 0; i < blob.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << " 0x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<unsigned>(blob[i]) << ',';
  }
  out << std::dec << "\n};\n}  // namespace\n";
}

}  // namespace rescomp
