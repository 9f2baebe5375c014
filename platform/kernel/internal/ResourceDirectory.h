// Internal to the platform stand-in: the resources of one module, read from the resource blobs
// of its ".ocelrsrc" section (ResourceBlobFormat.h), in the platform's directory order.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "windef.h"

namespace standin::kernel {

// A resource type or name: a number or an upper-case name.
struct ResourceId {
  bool named = false;
  WORD number = 0;
  std::u16string name;

  // From a platform argument: MAKEINTRESOURCEW(n), "#n" or a name (any case). False for null.
  static bool FromArgument(LPCWSTR argument, ResourceId& id);
  bool operator==(const ResourceId& other) const {
    return named == other.named && number == other.number && name == other.name;
  }
  // The argument a callback receives: MAKEINTRESOURCEW(number), or the name's text.
  LPWSTR AsArgument() const;
};

struct ResourceIdHash {
  size_t operator()(const ResourceId& id) const {
    return id.named ? std::hash<std::u16string>()(id.name) : static_cast<size_t>(id.number) * 0x9E3779B97F4A7C15ull;
  }
};

struct ResourceRecord {
  ResourceId type;
  ResourceId name;
  WORD language = 0;
  const BYTE* data = nullptr;
  DWORD size = 0;
};

class ResourceDirectory {
 public:
  // Reads the blobs of a section's bytes; the bytes must outlive the directory unless owned.
  static std::shared_ptr<ResourceDirectory> FromSection(const BYTE* bytes, size_t size,
                                                        std::vector<BYTE> ownedBytes = {});

  bool Empty() const { return m_records.empty(); }
  // The record of that type, name and language; null with *error set to the platform's
  // ERROR_RESOURCE_TYPE/NAME/LANG_NOT_FOUND otherwise.
  const ResourceRecord* Find(const ResourceId& type, const ResourceId& name, WORD language, DWORD* error) const;
  // The languages of a type and name, in directory order.
  std::vector<WORD> Languages(const ResourceId& type, const ResourceId& name) const;
  std::vector<ResourceId> Types() const;
  std::vector<ResourceId> Names(const ResourceId& type) const;
  bool HasType(const ResourceId& type) const;
  // True when the record belongs to this directory.
  bool Owns(const ResourceRecord* record) const;

 private:
  void ReadBlob(const BYTE* blob, size_t size);
  // The records of one type and name, in directory order; null when the type has no such name.
  const std::vector<size_t>* RecordsOf(const ResourceId& type, const ResourceId& name) const;

  std::vector<BYTE> m_owned;
  std::vector<ResourceRecord> m_records;
  // A module's string tables alone hold hundreds of records and every string loaded looks one up:
  // by type, then name, to the records' places in directory order.
  std::unordered_map<ResourceId, std::unordered_map<ResourceId, std::vector<size_t>, ResourceIdHash>, ResourceIdHash>
      m_index;
};

}  // namespace standin::kernel
