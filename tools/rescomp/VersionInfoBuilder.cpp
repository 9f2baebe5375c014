/*
 * Serialises the stored version fields into a tree of length-prefixed nodes in one byte vector.
 * Build packs the fixed record, then opens the root node; nested nodes are written by callbacks
 * that run inside the parent's Node call, so a parent's length is filled in once its children are
 * there. StringBlockKey picks the key of the string table, and ParseVersion turns dotted text into
 * the two values the version setters take.
 */
#include "tools/rescomp/VersionInfoBuilder.h"

#include <cstdio>
#include <functional>
#include <sstream>

namespace rescomp {

namespace {

constexpr uint16_t kBinaryNode = 0;
constexpr uint16_t kTextNode = 1;
constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr uint32_t kFixedFileInfoVersion = 0x00010000;

class NodeWriter {
 public:
  // Alignment is counted from the start of this vector, so the root node has to go into an empty
  // one.
  explicit NodeWriter(std::vector<uint8_t>& out) : m_out(out) {}

  // Writes one node; valueLength is in characters for text nodes and in bytes for binary ones.
  void Node(const std::u16string& key, const std::vector<uint8_t>& value, uint16_t valueLength, uint16_t type,
            const std::function<void()>& children) {
    Align();
    // Taken after the padding, which therefore counts towards the parent's length and not this
    // node's.
    const size_t start = m_out.size();
    Word(0);  // wLength, patched below
    Word(valueLength);
    Word(type);
    for (char16_t c : key) Word(static_cast<uint16_t>(c));
    Word(0);
    Align();
    m_out.insert(m_out.end(), value.begin(), value.end());
    if (children) children();
    // Covers the header, key, inner padding, value and children; padding before a following
    // sibling is added later and stays out.
    const size_t length = m_out.size() - start;
    m_out[start] = static_cast<uint8_t>(length & 0xFF);
    m_out[start + 1] = static_cast<uint8_t>(length >> 8);
  }

  static void Dword(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }

 private:
  void Word(uint16_t value) {
    m_out.push_back(static_cast<uint8_t>(value & 0xFF));
    m_out.push_back(static_cast<uint8_t>(value >> 8));
  }
  void Align() {
    while (m_out.size() % 4 != 0) m_out.push_back(0);
  }

  std::vector<uint8_t>& m_out;
};

std::vector<uint8_t> TextValue(const std::u16string& text) {
  std::vector<uint8_t> value;
  for (char16_t c : text) {
    value.push_back(static_cast<uint8_t>(c & 0xFF));
    value.push_back(static_cast<uint8_t>(c >> 8));
  }
  // The terminator, which the caller counts as one more character.
  value.push_back(0);
  value.push_back(0);
  return value;
}

}  // namespace

bool VersionInfoBuilder::ParseVersion(const std::string& text, uint32_t& mostSignificant, uint32_t& leastSignificant) {
  uint32_t parts[4] = {0, 0, 0, 0};
  std::istringstream stream(text);
  std::string part;
  int count = 0;
  while (std::getline(stream, part, '.')) {
    // Refuses a fifth part, an empty part and more than five digits. Five digits reach 99999 at
    // most, so the sum below cannot overflow before the range check.
    if (count == 4 || part.empty() || part.size() > 5) return false;
    uint32_t value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 0xFFFF) return false;
    parts[count++] = value;
  }
  if (count == 0) return false;
  mostSignificant = (parts[0] << 16) | parts[1];
  leastSignificant = (parts[2] << 16) | parts[3];
  return true;
}

std::u16string VersionInfoBuilder::StringBlockKey() const {
  // A key that was set wins, then the first translation, then 040904b0.
  if (!m_stringBlockKey.empty()) return m_stringBlockKey;
  const uint16_t language = m_translations.empty() ? 0x0409 : m_translations.front().first;
  const uint16_t codePage = m_translations.empty() ? 0x04B0 : m_translations.front().second;
  // Two 16-bit values of four hex digits each, and the terminator.
  char key[9];
  std::snprintf(key, sizeof key, "%04x%04x", language, codePage);
  return std::u16string(key, key + 8);
}

std::vector<uint8_t> VersionInfoBuilder::Build() const {
  std::vector<uint8_t> fixed;
  // The order is the record's layout: thirteen values of 4 bytes make 52 bytes.
  for (uint32_t value : {kFixedFileInfoSignature, kFixedFileInfoVersion, m_fileVersion.first, m_fileVersion.second,
                         m_productVersion.first, m_productVersion.second, m_fileFlagsMask, m_fileFlags, m_fileOS,
                         m_fileType, m_fileSubtype, 0u, 0u}) {
    NodeWriter::Dword(fixed, value);
  }

  std::vector<uint8_t> out;
  NodeWriter writer(out);
  writer.Node(u"VS_VERSION_INFO", fixed, static_cast<uint16_t>(fixed.size()), kBinaryNode, [&] {
    writer.Node(u"StringFileInfo", {}, 0, kTextNode, [&] {
      writer.Node(StringBlockKey(), {}, 0, kTextNode, [&] {
        for (const auto& [key, text] : m_values) {
          // The length is in characters with the terminator: a text of one character counts as 2,
          // though its value takes 4 bytes.
          writer.Node(key, TextValue(text), static_cast<uint16_t>(text.size() + 1), kTextNode, nullptr);
        }
      });
    });
    if (!m_translations.empty()) {
      writer.Node(u"VarFileInfo", {}, 0, kTextNode, [&] {
        std::vector<uint8_t> list;
        for (const auto& [language, codePage] : m_translations) {
          // The language sits in the low half so that it comes first in little-endian order:
          // 0x0409 and 0x04E4 become 09 04 E4 04.
          NodeWriter::Dword(list, static_cast<uint32_t>(language) | (static_cast<uint32_t>(codePage) << 16));
        }
        writer.Node(u"Translation", list, static_cast<uint16_t>(list.size()), kBinaryNode, nullptr);
      });
    }
  });
  return out;
}

}  // namespace rescomp
