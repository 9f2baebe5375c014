/*
 * Turns the bytes of a resource section into records that can be looked up by type, name and
 * language. FromSection walks the blobs in the section and ReadBlob adds their valid entries to
 * one list, with an index from type and name to places in that list. Lookups go through the index,
 * while listings walk the records to keep the order they were read in. Records point into the
 * section's bytes, so those bytes must outlive the directory unless it owns them.
 */
#include "ResourceDirectory.h"

#include <algorithm>
#include <cstring>

#include "ResourceBlobFormat.h"
#include "winerror.h"

namespace standin::kernel {

namespace {

// Put together byte by byte, low byte first, so the address needs no alignment. The casts come
// before the shifts because a top byte of 0x80 or more would not fit a signed int when shifted by
// 24.
uint32_t ReadDword(const BYTE* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadWord(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Folds a to z only; any other letter, such as é, must match exactly.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Decodes a type or name field of a blob; false when a name lies outside the blob.
bool ReadIdField(const BYTE* blob, size_t size, uint32_t field, ResourceId& id) {
  if ((field & rsrcblob::kNamedBit) == 0) {
    // Without the named bit the field is the number itself, which must fit a WORD.
    if (field > 0xFFFF) return false;
    id = ResourceId{false, static_cast<WORD>(field), {}};
    return true;
  }
  const size_t offset = field & ~rsrcblob::kNamedBit;
  if (offset + 2 > size) return false;
  const size_t length = ReadWord(blob + offset);
  // The length counts characters, not bytes: a name of 6 at offset 100 needs a blob of at least
  // 100 + 2 + 12 = 114 bytes.
  if (offset + 2 + length * 2 > size) return false;
  id.named = true;
  id.number = 0;
  id.name.clear();
  // Folded just as FromArgument folds a caller's name, so the two compare equal whatever case
  // either was written in.
  for (size_t i = 0; i < length; ++i)
    id.name.push_back(Upper(static_cast<char16_t>(ReadWord(blob + offset + 2 + 2 * i))));
  return true;
}

}  // namespace

bool ResourceId::FromArgument(LPCWSTR argument, ResourceId& id) {
  if (argument == nullptr) return false;
  // Small numbers travel in the pointer itself, so this test must come before the argument is read
  // as a string.
  if (IS_INTRESOURCE(argument)) {
    id = ResourceId{false, static_cast<WORD>(reinterpret_cast<uintptr_t>(argument)), {}};
    return true;
  }
  if (argument[0] == u'#') {
    uint32_t value = 0;
    size_t i = 1;
    // The bound on value ends the loop soon after it passes 0xFFFF, so a long row of digits cannot
    // overflow it.
    for (; argument[i] >= u'0' && argument[i] <= u'9' && value <= 0xFFFF; ++i)
      value = value * 10 + (argument[i] - u'0');
    // Needs at least one digit, nothing after the digits and a value that fits a WORD. "#10"
    // becomes number 10, while "#", "#12x" and "#70000" are kept as names.
    if (i > 1 && argument[i] == 0 && value <= 0xFFFF) {
      id = ResourceId{false, static_cast<WORD>(value), {}};
      return true;
    }
  }
  id.named = true;
  id.number = 0;
  id.name.clear();
  for (const WCHAR* p = argument; *p; ++p) id.name.push_back(Upper(*p));
  return true;
}

// For a named id the pointer leads into this object's own string, so it is valid only while the
// object lives and is unchanged. The cast serves the callback's signature; the text must not be
// written to.
LPWSTR ResourceId::AsArgument() const { return named ? const_cast<LPWSTR>(name.c_str()) : MAKEINTRESOURCEW(number); }

std::shared_ptr<ResourceDirectory> ResourceDirectory::FromSection(const BYTE* bytes, size_t size,
                                                                  std::vector<BYTE> ownedBytes) {
  auto directory = std::make_shared<ResourceDirectory>();
  directory->m_owned = std::move(ownedBytes);
  // Owned bytes, when there are any, replace the pointer and size passed in. The address is taken
  // after the move, from the vector that will stay with the directory.
  if (!directory->m_owned.empty()) {
    bytes = directory->m_owned.data();
    size = directory->m_owned.size();
  }
  size_t offset = 0;
  while (offset + sizeof(rsrcblob::Header) <= size) {
    const BYTE* blob = bytes + offset;
    if (std::memcmp(blob, rsrcblob::kMagic, sizeof rsrcblob::kMagic) != 0) {
      offset += rsrcblob::kAlignment;  // padding the linker left between two blobs
      continue;
    }
    const uint32_t total = ReadDword(blob + offsetof(rsrcblob::Header, totalSize));
    // A total of at least a header makes the walk advance, and a multiple of the alignment keeps
    // the next blob on the grid. A bad total gives no place to go on from, so the walk ends with
    // the blobs read so far.
    if (total < sizeof(rsrcblob::Header) || total % rsrcblob::kAlignment != 0 || total > size - offset) break;
    directory->ReadBlob(blob, total);
    offset += total;
  }
  return directory;
}

void ResourceDirectory::ReadBlob(const BYTE* blob, size_t size) {
  const uint32_t count = ReadDword(blob + offsetof(rsrcblob::Header, entryCount));
  // Dividing the room left avoids a product that could overflow for a huge count. FromSection has
  // made sure that size covers the header, so the subtraction cannot wrap. A count that does not
  // fit drops the whole blob.
  if (count > (size - sizeof(rsrcblob::Header)) / sizeof(rsrcblob::Entry)) return;
  for (uint32_t i = 0; i < count; ++i) {
    const BYTE* entry = blob + sizeof(rsrcblob::Header) + i * sizeof(rsrcblob::Entry);
    ResourceRecord record;
    if (!ReadIdField(blob, size, ReadDword(entry + offsetof(rsrcblob::Entry, type)), record.type)) continue;
    if (!ReadIdField(blob, size, ReadDword(entry + offsetof(rsrcblob::Entry, name)), record.name)) continue;
    record.language = ReadWord(entry + offsetof(rsrcblob::Entry, language));
    const uint32_t dataOffset = ReadDword(entry + offsetof(rsrcblob::Entry, dataOffset));
    const uint32_t dataSize = ReadDword(entry + offsetof(rsrcblob::Entry, dataSize));
    // Written as a subtraction so that offset plus size cannot overflow. As with a bad id, only
    // this entry is skipped. Empty data right at the blob's end is allowed.
    if (dataOffset > size || dataSize > size - dataOffset) continue;
    record.data = blob + dataOffset;
    record.size = dataSize;
    // The current size is the place the record takes on the next line, and the ids must be read
    // before the record is moved. Places, unlike pointers, stay right when the vector grows.
    m_index[record.type][record.name].push_back(m_records.size());
    m_records.push_back(std::move(record));
  }
}

const std::vector<size_t>* ResourceDirectory::RecordsOf(const ResourceId& type, const ResourceId& name) const {
  const auto names = m_index.find(type);
  if (names == m_index.end()) return nullptr;
  const auto places = names->second.find(name);
  return places == names->second.end() ? nullptr : &places->second;
}

const ResourceRecord* ResourceDirectory::Find(const ResourceId& type, const ResourceId& name, WORD language,
                                              DWORD* error) const {
  const std::vector<size_t>* places = RecordsOf(type, name);
  if (places != nullptr) {
    for (size_t place : *places) {
      // Should a language occur twice, the first record read wins. The address stays good because
      // records are added only while FromSection builds the directory.
      if (m_records[place].language == language) return &m_records[place];
    }
  }
  *error = m_index.count(type) == 0 ? ERROR_RESOURCE_TYPE_NOT_FOUND
           : places == nullptr      ? ERROR_RESOURCE_NAME_NOT_FOUND
                                    : ERROR_RESOURCE_LANG_NOT_FOUND;
  return nullptr;
}

// Languages come in the order they were read; an unknown type or name gives an empty list.
std::vector<WORD> ResourceDirectory::Languages(const ResourceId& type, const ResourceId& name) const {
  std::vector<WORD> languages;
  if (const std::vector<size_t>* places = RecordsOf(type, name)) {
    for (size_t place : *places) languages.push_back(m_records[place].language);
  }
  return languages;
}

std::vector<ResourceId> ResourceDirectory::Types() const {
  std::vector<ResourceId> types;
  // Walks the records and not the index, so types come in the order in which each was first read.
  for (const ResourceRecord& record : m_records) {
    if (std::find(types.begin(), types.end(), record.type) == types.end()) types.push_back(record.type);
  }
  return types;
}

// An unknown type gives an empty list and no error; HasType tells that case apart.
std::vector<ResourceId> ResourceDirectory::Names(const ResourceId& type) const {
  std::vector<ResourceId> names;
  for (const ResourceRecord& record : m_records) {
    if (record.type == type && std::find(names.begin(), names.end(), record.name) == names.end()) {
      names.push_back(record.name);
    }
  }
  return names;
}

bool ResourceDirectory::HasType(const ResourceId& type) const { return m_index.count(type) != 0; }

// Compares addresses only and does not read through the pointer.
bool ResourceDirectory::Owns(const ResourceRecord* record) const {
  return !m_records.empty() && record >= m_records.data() && record < m_records.data() + m_records.size();
}

}  // namespace standin::kernel
