/*
 * Keeps a table of file paths and version texts set by tests, and builds a version resource in
 * memory for a path when one is asked for. Setting, clearing and looking up share one locked
 * table. The resource is built anew on each request as a tree of nodes, innermost first, because a
 * parent copies its child's finished bytes. The version text goes in twice: as numbers in the
 * fixed part and as written in the string part.
 */
#include "ScriptedFileVersions.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "standin/FileVersions.h"
#include "winver.h"

namespace {

constexpr WORD kBinaryNodeType = 0;
constexpr WORD kStringNodeType = 1;
constexpr DWORD kFixedSignature = 0xFEEF04BD;
constexpr DWORD kFixedStructVersion = 0x00010000;
constexpr WORD kEnglishUnitedStates = 0x0409;
constexpr WORD kUnicodeCodePage = 0x04B0;

// Upper-cases a to z only, so paths match in either case of those letters. Other characters,
// slashes among them, must match exactly.
std::u16string Folded(const std::u16string& path) {
  std::u16string folded = path;
  for (char16_t& c : folded) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return folded;
}

// The lock guards the map, so it is held for every access to it.
struct Versions {
  std::mutex lock;
  std::map<std::u16string, std::u16string> byPath;  // folded path -> version text
};

// Made on first use, so it is ready even when called while other statics are still being set up.
Versions& TheVersions() {
  static Versions versions;
  return versions;
}

// A tree node in the resource's layout: header {wLength, wValueLength, wType}, the key and its
// terminator, the value and the children, each part starting on a 32-bit boundary.
class NodeWriter {
 public:
  // Leaves six bytes for the header, which Bytes() fills in. The key "Translation" takes 24 bytes
  // with its terminator, which makes 30, and padding brings the node to 32.
  NodeWriter(const std::u16string& key, WORD type) : m_type(type) {
    m_bytes.resize(3 * sizeof(WORD));
    Put(key.c_str(), (key.size() + 1) * sizeof(char16_t));
    Align();
  }
  // The recorded length is given apart from the byte count because its unit differs: characters
  // for text, bytes for binary values.
  NodeWriter& Value(const void* data, size_t bytes, WORD valueLength) {
    m_valueLength = valueLength;
    Put(data, bytes);
    Align();
    return *this;
  }
  NodeWriter& Child(const std::vector<BYTE>& child) {
    Align();
    m_bytes.insert(m_bytes.end(), child.begin(), child.end());
    return *this;
  }
  // The header is written last, when the total length is known; that length counts the padding and
  // all children.
  std::vector<BYTE> Bytes() {
    const WORD length = static_cast<WORD>(m_bytes.size());
    std::memcpy(m_bytes.data(), &length, sizeof length);
    std::memcpy(m_bytes.data() + 2, &m_valueLength, sizeof m_valueLength);
    std::memcpy(m_bytes.data() + 4, &m_type, sizeof m_type);
    return m_bytes;
  }

 private:
  // Grown and copied into rather than inserted at the end: GCC 12 misreads the insert after the
  // header's resize as a write out of bounds in a release build.
  void Put(const void* data, size_t bytes) {
    const size_t at = m_bytes.size();
    m_bytes.resize(at + bytes);
    if (bytes != 0) std::memcpy(m_bytes.data() + at, data, bytes);
  }
  void Align() {
    while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
  }
  // Padding is counted from this node's own start. It still holds inside a parent, because a child
  // is added at a multiple of four.
  std::vector<BYTE> m_bytes;
  WORD m_valueLength = 0;
  WORD m_type;
};

// "a.b.c.d" into the two version words; missing or unreadable parts are 0.
void VersionWords(const std::u16string& text, DWORD* high, DWORD* low) {
  DWORD parts[4] = {};
  size_t part = 0;
  for (char16_t c : text) {
    if (c == u'.') {
      // A fourth dot ends the reading, so a fifth part is ignored.
      if (++part == 4) break;
    } else if (c >= u'0' && c <= u'9') {
      parts[part] = (parts[part] * 10 + static_cast<DWORD>(c - u'0')) & 0xFFFF;
    }
  }
  *high = (parts[0] << 16) | parts[1];
  *low = (parts[2] << 16) | parts[3];
}

std::vector<BYTE> VersionResource(const std::u16string& version) {
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = kFixedSignature;
  fixed.dwStrucVersion = kFixedStructVersion;
  VersionWords(version, &fixed.dwFileVersionMS, &fixed.dwFileVersionLS);
  fixed.dwProductVersionMS = fixed.dwFileVersionMS;
  fixed.dwProductVersionLS = fixed.dwFileVersionLS;
  const WORD textChars = static_cast<WORD>(version.size() + 1);
  const std::vector<BYTE> fileVersion = NodeWriter(u"FileVersion", kStringNodeType)
                                            .Value(version.c_str(), textChars * sizeof(char16_t), textChars)
                                            .Bytes();
  // This key is the language and code page of the translation pair below, written in hex. Readers
  // form the string's path from that pair, so the two must be changed together.
  const std::vector<BYTE> table = NodeWriter(u"040904B0", kStringNodeType).Child(fileVersion).Bytes();
  const std::vector<BYTE> strings = NodeWriter(u"StringFileInfo", kStringNodeType).Child(table).Bytes();
  const WORD translation[2] = {kEnglishUnitedStates, kUnicodeCodePage};
  const std::vector<BYTE> var =
      NodeWriter(u"Translation", kBinaryNodeType).Value(translation, sizeof translation, sizeof translation).Bytes();
  const std::vector<BYTE> vars = NodeWriter(u"VarFileInfo", kStringNodeType).Child(var).Bytes();
  return NodeWriter(u"VS_VERSION_INFO", kBinaryNodeType)
      .Value(&fixed, sizeof fixed, sizeof fixed)
      .Child(strings)
      .Child(vars)
      .Bytes();
}

}  // namespace

namespace standin {

void SetFileVersion(const std::u16string& windowsPath, const std::u16string& fileVersion) {
  std::lock_guard<std::mutex> guard(TheVersions().lock);
  // An empty version text removes the entry, so the path is again one without a version.
  if (fileVersion.empty()) {
    TheVersions().byPath.erase(Folded(windowsPath));
  } else {
    TheVersions().byPath[Folded(windowsPath)] = fileVersion;
  }
}

void ClearFileVersions() {
  std::lock_guard<std::mutex> guard(TheVersions().lock);
  TheVersions().byPath.clear();
}

namespace version {

std::vector<BYTE> ScriptedVersionResource(LPCWSTR windowsPath) {
  if (windowsPath == nullptr) return {};
  std::u16string version;
  {
    // The lock is held only while the text is copied out; the resource is built from the copy
    // afterwards. An unknown path gives an empty result.
    std::lock_guard<std::mutex> guard(TheVersions().lock);
    const auto found = TheVersions().byPath.find(Folded(windowsPath));
    if (found == TheVersions().byPath.end()) return {};
    version = found->second;
  }
  return VersionResource(version);
}

}  // namespace version

}  // namespace standin
