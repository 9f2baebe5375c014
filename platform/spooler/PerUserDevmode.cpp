/*
 * Stores devmodes as raw registry bytes and checks on the way in and out that their own size
 * fields describe a plausible structure. Reading and writing work on the calling user's hive,
 * while removal walks the user hives under HKEY_USERS. Each operation opens the key for itself and
 * hands it to a guard object that closes it on return, so nothing is kept between calls.
 */
#include "PerUserDevmode.h"

#include "winreg.h"

namespace spooler {

namespace {

constexpr char16_t kPerUserKey[] = u"Printers\\DevModePerUser";

// The public part plus the driver's private bytes behind it, such as 220 + 100 = 320. It reads
// both size fields, so the caller must know that they are there.
size_t DevmodeLength(const DEVMODEW* devmode) { return static_cast<size_t>(devmode->dmSize) + devmode->dmDriverExtra; }

class OpenedKey {
 public:
  explicit OpenedKey(HKEY key) : m_key(key) {}
  ~OpenedKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  HKEY get() const { return m_key; }

 private:
  HKEY m_key;
};

}  // namespace

std::vector<BYTE> PerUserDevmode::Read(const std::u16string& printerName) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kPerUserKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};
  OpenedKey key(opened);
  DWORD type = 0;
  DWORD size = 0;
  // Asks for type and size only. A value shorter than DEVMODEW stops here, because the length
  // check further down reads fields of that structure.
  if (RegQueryValueExW(key.get(), printerName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_BINARY || size < sizeof(DEVMODEW)) {
    return {};
  }
  std::vector<BYTE> devmode(size);
  // The value may change between the two queries, so its size is compared again, and it must equal
  // the length that the devmode states for itself.
  if (RegQueryValueExW(key.get(), printerName.c_str(), nullptr, &type, devmode.data(), &size) != ERROR_SUCCESS ||
      size != devmode.size() || DevmodeLength(reinterpret_cast<const DEVMODEW*>(devmode.data())) != size) {
    return {};
  }
  return devmode;
}

DWORD PerUserDevmode::Write(const std::u16string& printerName, const DEVMODEW* devmode) {
  HKEY opened = nullptr;
  LONG status =
      RegCreateKeyExW(HKEY_CURRENT_USER, kPerUserKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr);
  if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
  OpenedKey key(opened);
  if (devmode == nullptr) {
    status = RegDeleteValueW(key.get(), printerName.c_str());
    // Removing a devmode that was never stored counts as done.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : static_cast<DWORD>(status);
  }
  if (devmode->dmSize < sizeof(DEVMODEW)) return ERROR_INVALID_PARAMETER;
  return static_cast<DWORD>(RegSetValueExW(key.get(), printerName.c_str(), 0, REG_BINARY,
                                           reinterpret_cast<const BYTE*>(devmode),
                                           static_cast<DWORD>(DevmodeLength(devmode))));
}

void PerUserDevmode::RemoveForEveryUser(const std::u16string& printerName) {
  for (DWORD index = 0;; ++index) {
    WCHAR sid[256] = {};
    DWORD chars = 256;
    if (RegEnumKeyExW(HKEY_USERS, index, sid, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY opened = nullptr;
    const std::u16string path = std::u16string(sid) + u"\\" + kPerUserKey;
    // A user without the key has no preferences to remove, so the walk goes on with the next hive.
    // Only values below the hives are deleted, which leaves the enumeration index valid.
    if (RegOpenKeyExW(HKEY_USERS, path.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS) continue;
    OpenedKey key(opened);
    RegDeleteValueW(key.get(), printerName.c_str());
  }
}

}  // namespace spooler
