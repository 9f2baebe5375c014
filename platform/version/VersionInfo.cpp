// Version information of module files: the version resource read from the file on disk, and the
// walk through its VS_VERSIONINFO tree of nodes {wLength, wValueLength, wType, key, value,
// children}, each node and value 32-bit aligned from the tree's start.
#include <cstring>
#include <filesystem>
#include <string>

#include "ResourceModules.h"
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
  const ResourceRecord* record = nullptr;
  std::shared_ptr<ResourceDirectory> directory = VersionDirectory(lptstrFilename, &record);
  return directory ? record->size : 0;
}

BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
  if (lpData == nullptr || dwLen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ResourceRecord* record = nullptr;
  std::shared_ptr<ResourceDirectory> directory = VersionDirectory(lptstrFilename, &record);
  if (!directory) return FALSE;
  std::memcpy(lpData, record->data, dwLen < record->size ? dwLen : record->size);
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
    node = child;
  }
  if (node.valueLength == 0) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *lplpBuffer = const_cast<BYTE*>(base + node.valueStart);
  if (puLen != nullptr) *puLen = node.valueLength;
  return TRUE;
}

}  // extern "C"
