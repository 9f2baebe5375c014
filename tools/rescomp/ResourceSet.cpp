/*
 * Gathers a module's resources under keys that stay unique, orders them for the directory, and
 * decodes UTF-8 text to UTF-16. Names are folded to upper case when an id is made from text, so
 * the plain comparisons below also settle duplicates and order. Add keeps arrival order; Sorted
 * works on a copy and leaves the set as it was.
 */
#include "tools/rescomp/ResourceSet.h"

#include <algorithm>
#include <tuple>

namespace rescomp {

// Only a to z are folded; other letters keep their case and so stay distinct names.
ResourceId ResourceId::Name(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return ResourceId{true, 0, std::move(text)};
}

bool ResourceId::operator<(const ResourceId& other) const {
  // When just one side is named, that side sorts first.
  if (named != other.named) return named;
  return named ? name < other.name : number < other.number;
}

bool ResourceId::operator==(const ResourceId& other) const {
  return named == other.named && number == other.number && name == other.name;
}

bool ResourceSet::Add(Resource resource) {
  for (const Resource& r : m_resources) {
    if (r.type == resource.type && r.name == resource.name && r.language == resource.language) return false;
  }
  m_resources.push_back(std::move(resource));
  return true;
}

std::vector<Resource> ResourceSet::Sorted() const {
  std::vector<Resource> sorted = m_resources;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Resource& a, const Resource& b) {
    if (!(a.type == b.type)) return a.type < b.type;
    if (!(a.name == b.name)) return a.name < b.name;
    return a.language < b.language;
  });
  return sorted;
}

bool Utf8ToUtf16(const std::string& text, std::u16string& out) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    uint32_t code = 0;
    size_t extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      extra = 3;
    } else {
      return false;
    }
    // The whole sequence must lie within the text: a two-byte lead as the last byte fails here,
    // before text[i + 1] is read.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    i += extra + 1;
    if (code >= 0x10000) {
      // Beyond 16 bits a surrogate pair is needed: 0x1F600 becomes 0xF600 here, giving 0xD83D and
      // 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return true;
}

}  // namespace rescomp
