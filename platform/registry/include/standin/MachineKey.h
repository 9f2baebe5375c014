// A key of the stand-ins' own settings below HKEY_LOCAL_MACHINE (a simulated printer, the print
// preview's answer), opened for reading or created for writing, closed at the end of its scope.
// Not a platform API.
#pragma once

#include <windows.h>
#include <winreg.h>

#include <string>

namespace standin {

class MachineKey {
 public:
  MachineKey(const std::u16string& path, bool create) {
    if (create) {
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    } else {
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key_);
    }
  }
  ~MachineKey() {
    if (key_) RegCloseKey(key_);
  }
  MachineKey(const MachineKey&) = delete;
  MachineKey& operator=(const MachineKey&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

  bool Put(LPCWSTR name, DWORD value) const {
    return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
  }
  bool Put(LPCWSTR name, const std::u16string& text) const {
    return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
  }
  // The DWORD value, or `otherwise` when there is none.
  DWORD Number(LPCWSTR name, DWORD otherwise = 0) const {
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
      return otherwise;
    }
    return value;
  }
  // The text value, empty when there is none.
  std::u16string Text(LPCWSTR name) const {
    DWORD size = 0;
    if (RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
    std::u16string text(size / sizeof(WCHAR), u'\0');
    RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size);
    return text.substr(0, text.find(u'\0'));
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace standin
