/*
 * Wraps one registry handle in a move-only object that closes it, and converts between raw value
 * bytes and texts, numbers and lists. The typed reads go through Read or query the registry
 * directly, and the typed writes all end in Write. Load takes a snapshot of all values; while it
 * is held, reads are answered from it and do not see changes made elsewhere. Write and DeleteValue
 * drop the snapshot. On the paths that go through Checked, lack of memory becomes std::bad_alloc,
 * while other failures look like a missing key or value.
 */
#include "SpoolerKey.h"

#include <cstring>
#include <new>
#include <utility>

#include "SpoolerPaths.h"

namespace spooler {
namespace {

// A key or value the registry could not read for want of memory is not a missing one.
LONG Checked(LONG status) {
  if (status == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
  return status;
}

}  // namespace

// The status is stored on success too, but not when Checked throws.
std::optional<SpoolerKey> SpoolerKey::Open(const std::u16string& path, LONG* error) {
  HKEY key = nullptr;
  LONG status = Checked(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key));
  if (error) *error = status;
  if (status != ERROR_SUCCESS) return std::nullopt;
  return SpoolerKey(key);
}

// Unlike Open, this does not go through Checked, so a registry out of memory is reported through
// the error argument and nullopt.
std::optional<SpoolerKey> SpoolerKey::Create(const std::u16string& path, LONG* error, bool* created) {
  HKEY key = nullptr;
  // Zero is neither of the registry's two disposition values, so created stays false when the call
  // fails without setting it.
  DWORD disposition = 0;
  LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &key, &disposition);
  if (error) *error = status;
  if (created) *created = disposition == REG_CREATED_NEW_KEY;
  if (status != ERROR_SUCCESS) return std::nullopt;
  return SpoolerKey(key);
}

// The temporary key closes its handle at once. A key that exists but cannot be opened with full
// access also counts as absent.
bool SpoolerKey::Exists(const std::u16string& path) { return Open(path).has_value(); }

std::optional<SpoolerKey> SpoolerKey::OpenChild(const std::u16string& name) const {
  HKEY key = nullptr;
  if (Checked(RegOpenKeyExW(m_key, name.c_str(), 0, KEY_ALL_ACCESS, &key)) != ERROR_SUCCESS) return std::nullopt;
  return SpoolerKey(key);
}

LONG SpoolerKey::DeleteTree(const std::u16string& path) { return RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str()); }

SpoolerKey::SpoolerKey(SpoolerKey&& other) noexcept : m_key(other.m_key), m_loaded(std::move(other.m_loaded)) {
  // Without this both objects would close the same handle.
  other.m_key = nullptr;
}

SpoolerKey& SpoolerKey::operator=(SpoolerKey&& other) noexcept {
  // Moving a key onto itself would otherwise close its handle and then lose it.
  if (this != &other) {
    if (m_key) RegCloseKey(m_key);
    m_key = other.m_key;
    m_loaded = std::move(other.m_loaded);
    other.m_key = nullptr;
  }
  return *this;
}

SpoolerKey::~SpoolerKey() {
  if (m_key) RegCloseKey(m_key);
}

void SpoolerKey::Load() {
  // Dropped before reading anew: if Values throws, later reads go to the registry and not to an
  // outdated snapshot.
  m_loaded.reset();
  m_loaded = Values();
}

std::optional<RegistryValue> SpoolerKey::Read(const std::u16string& name) const {
  // With a snapshot, a name not found in it is missing, and the registry is not asked. Names are
  // compared without regard to case, as the registry itself does.
  if (m_loaded) {
    for (const RegistryValue& value : *m_loaded) {
      if (EqualsIgnoreCase(value.name, name)) return value;
    }
    return std::nullopt;
  }
  RegistryValue value{name, REG_NONE, {}};
  DWORD size = 0;
  // A query without a buffer yields only the type and the size needed.
  if (Checked(RegQueryValueExW(m_key, name.c_str(), nullptr, &value.type, nullptr, &size)) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Another process may grow the value between the two calls; ask again until it fits.
  for (;;) {
    value.data.resize(size);
    // On ERROR_MORE_DATA the call has put the new size into size. If the first query said 10 bytes
    // and the value has since grown to 24, this call fails, the buffer becomes 24 bytes and the
    // next turn succeeds.
    LONG status = Checked(RegQueryValueExW(m_key, name.c_str(), nullptr, &value.type, value.data.data(), &size));
    if (status == ERROR_SUCCESS) {
      // The value may also have shrunk since the size was asked, so the unused tail is cut off.
      value.data.resize(size);
      return value;
    }
    if (status != ERROR_MORE_DATA) return std::nullopt;
  }
}

std::optional<std::u16string> RegistryValue::Text() const {
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  // Registry data may have an odd length; the division drops the last half character, so 5 bytes
  // give 2 characters.
  std::u16string text(data.size() / sizeof(WCHAR), u'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(WCHAR));
  // Stored text may or may not carry a terminator. The string's own terminator bounds the search
  // when the data has none, and anything behind the first one is cut.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

std::optional<std::u16string> SpoolerKey::ReadString(const std::u16string& name) const {
  std::optional<RegistryValue> value = Read(name);
  if (!value) return std::nullopt;
  return value->Text();
}

std::u16string SpoolerKey::StringOr(const std::u16string& name, const std::u16string& fallback) const {
  return ReadString(name).value_or(fallback);
}

// A value of another type or size gives nullopt just like a missing one, with or without a
// snapshot, so DwordOr uses its fallback in those cases too.
std::optional<DWORD> SpoolerKey::ReadDword(const std::u16string& name) const {
  if (!m_loaded) {
    // One read: a value that is no DWORD does not fit, or has another type.
    DWORD type = REG_NONE, number = 0, size = sizeof(number);
    const LONG status =
        Checked(RegQueryValueExW(m_key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&number), &size));
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(number)) return std::nullopt;
    return number;
  }
  std::optional<RegistryValue> value = Read(name);
  if (!value || value->type != REG_DWORD || value->data.size() != sizeof(DWORD)) return std::nullopt;
  DWORD number = 0;
  std::memcpy(&number, value->data.data(), sizeof(number));
  return number;
}

DWORD SpoolerKey::DwordOr(const std::u16string& name, DWORD fallback) const {
  return ReadDword(name).value_or(fallback);
}

// A missing value, a value of another type and an empty list all give an empty vector.
std::vector<std::u16string> SpoolerKey::ReadMultiString(const std::u16string& name) const {
  std::optional<RegistryValue> value = Read(name);
  if (!value || value->type != REG_MULTI_SZ) return {};
  return SplitMultiString(reinterpret_cast<const WCHAR*>(value->data.data()), value->data.size() / sizeof(WCHAR));
}

LONG SpoolerKey::Write(const std::u16string& name, DWORD type, const void* data, DWORD size) const {
  // The snapshot goes before the registry is changed, so even a failed write makes later reads ask
  // the registry. It is mutable because the writing methods are const.
  m_loaded.reset();
  return RegSetValueExW(m_key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

LONG SpoolerKey::WriteString(const std::u16string& name, const std::u16string& text) const {
  // The size is in bytes and includes the terminator: "P1" is stored as (2 + 1) * 2 = 6 bytes.
  return Write(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

LONG SpoolerKey::WriteDword(const std::u16string& name, DWORD value) const {
  return Write(name, REG_DWORD, &value, sizeof(value));
}

LONG SpoolerKey::WriteMultiString(const std::u16string& name, const std::vector<std::u16string>& texts) const {
  std::u16string joined = JoinMultiString(texts);
  // The joined text already contains its terminators, so nothing is added to the size.
  return Write(name, REG_MULTI_SZ, joined.data(), static_cast<DWORD>(joined.size() * sizeof(WCHAR)));
}

LONG SpoolerKey::DeleteValue(const std::u16string& name) const {
  m_loaded.reset();
  return RegDeleteValueW(m_key, name.c_str());
}

std::vector<std::u16string> SpoolerKey::SubKeyNames() const {
  std::vector<std::u16string> names;
  // A registry key name has at most 255 characters, which leaves room for the terminator.
  WCHAR name[256];
  for (DWORD index = 0;; ++index) {
    // The call replaces the buffer size with the length of the name, so it must be set anew for
    // each key.
    DWORD length = 256;
    if (Checked(RegEnumKeyExW(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr)) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

std::vector<RegistryValue> SpoolerKey::Values() const {
  std::vector<RegistryValue> values;
  DWORD maxName = 0;
  DWORD maxData = 0;
  if (Checked(RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                               nullptr, nullptr)) != ERROR_SUCCESS) {
    return values;
  }
  // The reported longest name does not count the terminator, which the enumeration needs room for.
  std::u16string name(maxName + 1, u'\0');
  std::vector<BYTE> data(maxData);
  for (DWORD index = 0;; ++index) {
    // Both sizes go in as room and come out as lengths used, so each turn starts from the full
    // buffers.
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = REG_NONE;
    LONG status =
        Checked(RegEnumValueW(m_key, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize));
    if (status == ERROR_MORE_DATA) {  // grown by another process meanwhile
      name.resize(name.size() * 2 + 256);
      // The added 256 makes the buffer grow even from zero, where doubling alone would not.
      data.resize(data.size() * 2 + 256);
      // Cancels the loop's increment so that the same value is read again. At index 0 the unsigned
      // number wraps around and the increment brings it back to 0.
      --index;
      continue;
    }
    if (status != ERROR_SUCCESS) break;
    values.push_back({std::u16string(name.data(), nameLength), type, {data.begin(), data.begin() + dataSize}});
  }
  return values;
}

// Reads at most maxChars characters and stops at the first empty text, so a list without its final
// terminator is still bounded. The characters a, 0, b, 0, 0 give "a" and "b".
std::vector<std::u16string> SplitMultiString(const WCHAR* text, size_t maxChars) {
  std::vector<std::u16string> texts;
  if (!text) return texts;
  size_t position = 0;
  while (position < maxChars && text[position] != u'\0') {
    size_t end = position;
    while (end < maxChars && text[end] != u'\0') ++end;
    texts.emplace_back(text + position, end - position);
    // Steps over the terminator. If the last text ran up to maxChars, this lands one past it and
    // the loop ends without reading there.
    position = end + 1;
  }
  return texts;
}

// Two texts "a" and "b" become a, 0, b, 0, 0: five characters. An empty text inside the list would
// end it early when it is split again.
std::u16string JoinMultiString(const std::vector<std::u16string>& texts) {
  std::u16string joined;
  for (const std::u16string& text : texts) {
    joined += text;
    joined.push_back(u'\0');
  }
  joined.push_back(u'\0');
  return joined;
}

}  // namespace spooler
