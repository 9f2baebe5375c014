// Version information of module files: the version resource read from the file on disk, and the
// walk through its VS_VERSIONINFO tree of nodes {wLength, wValueLength, wType, key, value,
// children}, each node and value 32-bit aligned from the tree's start.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "ResourceModules.h"
#include "ScriptedFileVersions.h"
#include "standin/Paths.h"
#include "winbase.h"
#include "winver.h"

using standin::kernel::FileResources;
using standin::kernel::ResourceDirectory;
using standin::kernel::ResourceId;
using standin::kernel::ResourceRecord;

namespace {

constexpr WORD kVersionType = 16;
constexpr WORD kVersionName = 1;
constexpr size_t kNodeHeader = 3 * sizeof(WORD);
constexpr WORD kTextNode = 1;

size_t Align4(size_t value) { return (value + 3) & ~static_cast<size_t>(3); }

WORD WordAt(const BYTE* p) {
  WORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void PutWord(BYTE* p, WORD value) { std::memcpy(p, &value, sizeof value); }

WCHAR Upper(WCHAR c) { return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

// One node of the tree, located within [base, base + limit).
struct Node {
  size_t start = 0;
  size_t length = 0;  // wLength, clipped to the enclosing node
  WORD valueLength = 0;
  WORD type = 0;
  size_t keyStart = 0;
  size_t keyChars = 0;
  size_t valueStart = 0;
  size_t valueBytes = 0;
  size_t childrenStart = 0;
};

bool ReadNode(const BYTE* base, size_t start, size_t limit, Node* node) {
  if (start + kNodeHeader > limit) return false;
  node->start = start;
  node->length = WordAt(base + start);
  if (node->length < kNodeHeader || start + node->length > limit) return false;
  const size_t end = start + node->length;
  node->valueLength = WordAt(base + start + 2);
  node->type = WordAt(base + start + 4);
  node->keyStart = start + kNodeHeader;
  size_t p = node->keyStart;
  while (p + 2 <= end && WordAt(base + p) != 0) p += 2;
  if (p + 2 > end) return false;
  node->keyChars = (p - node->keyStart) / 2;
  node->valueStart = Align4(p + 2);
  node->valueBytes = node->type == kTextNode ? node->valueLength * sizeof(WCHAR) : node->valueLength;
  if (node->valueStart + node->valueBytes > end) {
    if (node->valueLength != 0) return false;
    node->valueStart = end;
  }
  node->childrenStart = Align4(node->valueStart + node->valueBytes);
  return true;
}

bool KeyEquals(const BYTE* base, const Node& node, const std::u16string& key) {
  if (node.keyChars != key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (Upper(static_cast<WCHAR>(WordAt(base + node.keyStart + 2 * i))) != Upper(key[i])) return false;
  }
  return true;
}

bool FindChild(const BYTE* base, const Node& parent, const std::u16string& key, Node* child) {
  const size_t end = parent.start + parent.length;
  size_t at = parent.childrenStart;
  while (at < end) {
    if (!ReadNode(base, at, end, child)) return false;
    if (KeyEquals(base, *child, key)) return true;
    at = Align4(child->start + child->length);
  }
  return false;
}

std::shared_ptr<ResourceDirectory> VersionDirectory(LPCWSTR fileName, const ResourceRecord** record) {
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string hostPath = standin::HostPath(fileName);
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(hostPath, ignored)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  std::shared_ptr<ResourceDirectory> directory = FileResources(hostPath, &error);
  if (!directory) {
    SetLastError(error);
    return nullptr;
  }
  const ResourceId type{false, kVersionType, {}};
  const ResourceId name{false, kVersionName, {}};
  const std::vector<WORD> languages = directory->Languages(type, name);
  if (languages.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  *record = directory->Find(type, name, languages.front(), &error);
  return directory;
}

}  // namespace

extern "C" {

DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle != nullptr) *lpdwHandle = 0;
  if (const std::vector<BYTE> scripted = standin::version::ScriptedVersionResource(lptstrFilename); !scripted.empty()) {
    return static_cast<DWORD>(scripted.size());
  }
  const ResourceRecord* record = nullptr;
  std::shared_ptr<ResourceDirectory> directory = VersionDirectory(lptstrFilename, &record);
  return directory ? record->size : 0;
}

// VerQueryValueW walks the copy no further than its root node's length: a root that claims more
// than was copied (a damaged file, or a buffer shorter than the resource) is cut to the copy. A
// copy too short for the root's header is refused.
BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
  if (lpData == nullptr || dwLen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A path a test gave a version answers that version's resource, as a file would.
  const std::vector<BYTE> scripted = standin::version::ScriptedVersionResource(lptstrFilename);
  ResourceRecord scriptedRecord{};
  const ResourceRecord* record = nullptr;
  std::shared_ptr<ResourceDirectory> directory;
  if (!scripted.empty()) {
    scriptedRecord.data = scripted.data();
    scriptedRecord.size = static_cast<DWORD>(scripted.size());
    record = &scriptedRecord;
  } else {
    directory = VersionDirectory(lptstrFilename, &record);
    if (!directory) return FALSE;
  }
  const DWORD copied = std::min(dwLen, record->size);
  if (copied < kNodeHeader) {
    SetLastError(record->size < kNodeHeader ? ERROR_INVALID_DATA : ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  BYTE* block = static_cast<BYTE*>(lpData);
  std::memcpy(block, record->data, copied);
  if (WordAt(block) > copied) PutWord(block, static_cast<WORD>(copied));
  return TRUE;
}

BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
  if (pBlock == nullptr || lpSubBlock == nullptr || lplpBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const BYTE* base = static_cast<const BYTE*>(pBlock);
  Node node;
  if (!ReadNode(base, 0, WordAt(base), &node)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  bool underStrings = false;  // a value of the string tables is a text
  for (const WCHAR* p = lpSubBlock; *p;) {
    while (*p == u'\\') ++p;
    if (*p == 0) break;
    std::u16string key;
    while (*p && *p != u'\\') key.push_back(*p++);
    Node child;
    if (!FindChild(base, node, key, &child)) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return FALSE;
    }
    if (node.start == 0) underStrings = KeyEquals(base, child, u"StringFileInfo");
    node = child;
  }
  if (node.valueLength == 0) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  // Callers read a text up to its terminator: a text without one within its length, or a value of
  // the string tables that is no text, is damaged.
  const bool text = node.type == kTextNode;
  if ((underStrings && !text) || (text && WordAt(base + node.valueStart + node.valueBytes - sizeof(WCHAR)) != 0)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  *lplpBuffer = const_cast<BYTE*>(base + node.valueStart);
  if (puLen != nullptr) *puLen = node.valueLength;
  return TRUE;
}

}  // extern "C"
