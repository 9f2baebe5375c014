// The resources of one module as the compiler collects them: each one a type, a name, a language
// and its bytes in the platform's own format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// A resource type or name: a number, or an upper-case name.
struct ResourceId {
  bool named = false;
  uint16_t number = 0;
  std::u16string name;

  static ResourceId Number(uint16_t value) { return ResourceId{false, value, {}}; }
  static ResourceId Name(std::u16string text);

  // The platform's directory order: names first (by text), then numbers ascending.
  bool operator<(const ResourceId& other) const;
  bool operator==(const ResourceId& other) const;
};

struct Resource {
  ResourceId type;
  ResourceId name;
  uint16_t language = 0;
  std::vector<uint8_t> data;
};

// Well-known resource type numbers.
inline constexpr uint16_t kTypeString = 6;
inline constexpr uint16_t kTypeVersion = 16;

class ResourceSet {
 public:
  // Adds a resource; false when one of the same type, name and language is already there.
  bool Add(Resource resource);
  // All resources in directory order (type, name, language).
  std::vector<Resource> Sorted() const;
  bool Empty() const { return m_resources.empty(); }

 private:
  std::vector<Resource> m_resources;
};

// Converts UTF-8 text to UTF-16; false for malformed input.
bool Utf8ToUtf16(const std::string& text, std::u16string& out);

}  // namespace rescomp
