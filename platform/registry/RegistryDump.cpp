// Test and tool control of the registry: where it lives, which file of it is shut to this account,
// closing it, and a text dump of a key.
#include <cstdio>

#include "KeyHandles.h"
#include "RegistryName.h"
#include "RegistryStore.h"
#include "UserHiveFiles.h"
#include "UserHives.h"
#include "standin/CurrentUser.h"
#include "standin/Registry.h"
#include "winerror.h"
#include "winnls.h"
#include "winreg.h"

namespace {

using registry::RegistryTransaction;

// Converts in two passes, one to learn the size and one to fill the string. Lengths are passed
// explicitly, so the view needs no terminator and none is counted.
std::string Utf8(std::u16string_view text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return std::string();
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  }
  return utf8;
}

// Puts a backslash before quotes and backslashes, so a"b becomes "a\"b". Working on UTF-8 bytes is
// sound because the bytes of a multibyte character are all 0x80 or above and can't match either
// sign.
std::string Quoted(std::u16string_view text) {
  std::string quoted = "\"";
  for (char c : Utf8(text)) {
    if (c == '\\' || c == '"') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

// A REG_SZ shown as text: whole UTF-16 units, one terminator at the end and none before it.
bool IsPlainString(const registry::ValueEntry& value) {
  const std::u16string text = registry::NameFromBytes(value.data.data(), value.data.size());
  // The empty check must come before the search: for empty text size() - 1 wraps round to npos,
  // which is also what find returns, and the test would pass. The units A 0 pass; A 0 B 0 fails
  // because its first zero is at 1, not 3.
  return value.type == REG_SZ && value.data.size() % 2 == 0 && !text.empty() && text.find(u'\0') == text.size() - 1;
}

// Tries the readable forms first and falls back to hex, which shows the exact bytes of data that
// doesn't fit its type.
std::string ValueLine(const registry::ValueEntry& value) {
  std::string line = value.name.empty() ? "@=" : Quoted(value.name) + "=";
  char hex[16];
  if (IsPlainString(value)) {
    // IsPlainString has established that the last 2 bytes are the terminator, so they can be cut
    // off.
    const std::u16string text = registry::NameFromBytes(value.data.data(), value.data.size() - 2);
    return line + Quoted(text) + "\n";
  }
  // A REG_DWORD of another length is left to the hex form, since the four reads below need four
  // bytes.
  if (value.type == REG_DWORD && value.data.size() == 4) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(value.data.data());
    // The lowest byte comes first: 2a 00 00 00 prints as 0000002a. The top byte is made unsigned
    // before the shift, because 0x80 or more would not fit a signed int.
    std::snprintf(hex, sizeof(hex), "dword:%08x",
                  bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<unsigned>(bytes[3]) << 24);
    return line + hex + "\n";
  }
  if (value.type == REG_BINARY) {
    line += "hex:";
  } else {
    // The type number goes in the brackets in hex. The longest result, with eight digits, takes 15
    // characters with its terminator and fits the 16 of the buffer.
    std::snprintf(hex, sizeof(hex), "hex(%x):", static_cast<unsigned>(value.type));
    line += hex;
  }
  for (size_t i = 0; i < value.data.size(); ++i) {
    // The cast to unsigned char stops a byte such as 0xFF from being sign-extended and printed as
    // ffffffff.
    std::snprintf(hex, sizeof(hex), i ? ",%02x" : "%02x", static_cast<unsigned char>(value.data[i]));
    line += hex;
  }
  return line + "\n";
}

// Writes the key's heading, its values and a blank line before going down into the children, so a
// parent's section precedes those of its subkeys. The path grows by one name per level.
void DumpTree(RegistryTransaction& store, int64_t key, const std::string& path, std::string& out) {
  out += "[" + path + "]\n";
  for (const registry::ValueEntry& value : store.Values(key)) out += ValueLine(value);
  out += "\n";
  for (const registry::KeyEntry& child : store.Children(key))
    DumpTree(store, child.id, path + "\\" + Utf8(child.name), out);
}

// The last return stands for whatever predefined root is left; DumpRegistryKey has turned away
// other handles by then.
std::string RootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  return "HKEY_USERS";
}

}  // namespace

namespace standin {

std::string RegistryDatabasePath() { return registry::RegistryStore::DatabasePath(); }

std::string OwnRegistryFileRefused() {
  // The SID picks the user's store, so its form is checked before OfUser is called; otherwise the
  // answer is an empty string.
  const std::u16string sid = CurrentUserSid();
  return registry::UserHiveFiles::IsSidName(sid) ? registry::RegistryStore::OfUser(sid).RefusedFile() : std::string();
}

void CloseRegistryStore() { registry::RegistryStore::CloseAll(); }

// An empty string stands for every failure here, as a key that exists yields at least its heading.
std::string DumpRegistryKey(HKEY root, const std::u16string& subKey) {
  if (!registry::KeyHandles::IsPredefined(root)) return std::string();
  registry::KeyRef from;
  if (registry::KeyHandles::Instance().Resolve(root, 0, from) != ERROR_SUCCESS) return std::string();
  const std::vector<std::u16string_view> names = registry::SplitKeyPath(subKey);
  if (registry::UserHives::Route(from, names) != ERROR_SUCCESS) return std::string();
  std::string out;
  registry::RegistryStore::Of(from).Run(registry::RegistryStore::Mode::Read, [&](RegistryTransaction& store) -> LONG {
    // The path as stored, in the case its keys were created with.
    std::string path = RootName(root);
    int64_t key = from.id;
    // Each name is looked up under the key found before it. With no names the loop is skipped and
    // the starting key itself is dumped.
    for (std::u16string_view name : names) {
      const std::optional<int64_t> child = store.FindChild(key, name);
      // Nothing has been added to out yet, so a missing key leaves it empty; the status returned
      // here is not passed on.
      if (!child) return ERROR_FILE_NOT_FOUND;
      key = *child;
      path += '\\';
      path += Utf8(store.NameOf(key));
    }
    DumpTree(store, key, path, out);
    return ERROR_SUCCESS;
  });
  return out;
}

}  // namespace standin
