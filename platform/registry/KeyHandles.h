// The process's open registry handles and the predefined keys they start from.
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RegistryTransaction.h"
#include "winreg.h"

namespace registry {

class KeyHandles {
 public:
  static KeyHandles& Instance();

  static bool IsPredefined(HKEY handle);
  // The key at `path` below `root` of the store, made on first use.
  static LONG MadeKey(RegistryStore& store, int64_t root, const std::vector<std::u16string_view>& path, KeyRef& key);
  // The rights a handle opened with `desired` holds: generic rights become the key rights they
  // stand for; the view flags (KEY_WOW64_*) select nothing here, there being one view.
  static REGSAM GrantedAccess(REGSAM desired);

  HKEY Add(const KeyRef& key, REGSAM access);
  // A handle taken before the key it will stand for is made, so that nothing fails for want of
  // memory once the key exists: Bind gives it its key, Close gives it back unused. Until bound it
  // holds no rights.
  HKEY Reserve();
  void Bind(HKEY handle, const KeyRef& key, REGSAM access);
  // False when the handle is not an open one.
  bool Close(HKEY handle);

  // The key a handle stands for. A predefined key is resolved on every call, so that
  // HKEY_CURRENT_USER follows the current user; its hive is made on first use. Answers
  // ERROR_INVALID_HANDLE for an unknown handle and ERROR_ACCESS_DENIED when the handle lacks any
  // right of `needed`. `held`, when given, receives the rights the handle holds.
  LONG Resolve(HKEY handle, REGSAM needed, KeyRef& key, REGSAM* held = nullptr);

 private:
  struct OpenKey {
    KeyRef key;
    REGSAM access = 0;
  };
  KeyHandles() = default;

  std::mutex m_mutex;
  std::unordered_map<uintptr_t, OpenKey> m_open;
  uintptr_t m_next = 0x1000;
};

}  // namespace registry
