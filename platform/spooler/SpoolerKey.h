// A registry key the spooler keeps its state in: opened or created under HKEY_LOCAL_MACHINE,
// closed when it goes out of scope, with typed reads and writes of its values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windows.h"
#include "winreg.h"

namespace spooler {

struct RegistryValue {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;

  // The text of a REG_SZ or REG_EXPAND_SZ value, up to its terminator; nullopt for other types.
  std::optional<std::u16string> Text() const;
};

class SpoolerKey {
 public:
  // Opens an existing key (nullopt when it is missing; `error` tells why); std::bad_alloc when the
  // registry runs out of memory.
  static std::optional<SpoolerKey> Open(const std::u16string& path, LONG* error = nullptr);
  // Opens or creates a key; `created` tells whether it is new.
  static std::optional<SpoolerKey> Create(const std::u16string& path, LONG* error = nullptr, bool* created = nullptr);
  static bool Exists(const std::u16string& path);
  // Opens an existing sub-key of this key: cheaper than opening its whole path again.
  std::optional<SpoolerKey> OpenChild(const std::u16string& name) const;
  // Deletes a key with all its sub-keys and values.
  static LONG DeleteTree(const std::u16string& path);

  SpoolerKey(SpoolerKey&& other) noexcept;
  SpoolerKey& operator=(SpoolerKey&& other) noexcept;
  SpoolerKey(const SpoolerKey&) = delete;
  SpoolerKey& operator=(const SpoolerKey&) = delete;
  ~SpoolerKey();

  // Reads every value of the key at once (a record of many values): reads then come from that
  // copy, until a write or delete through this key drops it.
  void Load();

  std::optional<RegistryValue> Read(const std::u16string& name) const;
  std::optional<std::u16string> ReadString(const std::u16string& name) const;
  std::u16string StringOr(const std::u16string& name, const std::u16string& fallback) const;
  std::optional<DWORD> ReadDword(const std::u16string& name) const;
  DWORD DwordOr(const std::u16string& name, DWORD fallback) const;
  std::vector<std::u16string> ReadMultiString(const std::u16string& name) const;

  LONG Write(const std::u16string& name, DWORD type, const void* data, DWORD size) const;
  LONG WriteString(const std::u16string& name, const std::u16string& text) const;
  LONG WriteDword(const std::u16string& name, DWORD value) const;
  LONG WriteMultiString(const std::u16string& name, const std::vector<std::u16string>& texts) const;
  LONG DeleteValue(const std::u16string& name) const;

  std::vector<std::u16string> SubKeyNames() const;
  std::vector<RegistryValue> Values() const;

 private:
  explicit SpoolerKey(HKEY key) : m_key(key) {}
  HKEY m_key = nullptr;
  mutable std::optional<std::vector<RegistryValue>> m_loaded;
};

// A list of texts ended by an empty one, as the platform passes it, and back.
std::vector<std::u16string> SplitMultiString(const WCHAR* text, size_t maxChars);
std::u16string JoinMultiString(const std::vector<std::u16string>& texts);

}  // namespace spooler
