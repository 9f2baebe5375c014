/*
 * Takes a snapshot of a settings store as plain bytes per key and writes the differences between
 * two snapshots into a store. ReadValue and WriteValue are mirror images: each key type must be
 * decoded from the same byte form it was encoded to. Because values are compared as bytes, the
 * comparison needs no knowledge of types.
 */
#include "common/settings/SettingsKeyValues.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/settings/CTarnuSettingsDatabase.h"

namespace {

template <typename Number>
std::vector<BYTE> BytesOf(Number value) {
  std::vector<BYTE> bytes(sizeof(value));
  std::memcpy(bytes.data(), &value, sizeof(value));
  return bytes;
}

template <typename Number>
Number NumberOf(const std::vector<BYTE>& bytes) {
  Number value{};
  // Copies no more than the number can hold; if fewer bytes are given, the rest stay zero.
  std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof(value)));
  return value;
}

// The value of one key, false when the store holds none.
bool ReadValue(ITarnuSettingsManager& manager, DWORD type, DWORD key, std::vector<BYTE>* bytes) {
  switch (type) {
    // Widened to a DWORD because WriteValue reads a Bool back as a 32-bit number.
    case EKeyType_Bool: {
      bool value = false;
      if (!manager.GetBool(key, &value)) return false;
      *bytes = BytesOf<DWORD>(value ? 1 : 0);
      return true;
    }
    case EKeyType_Dword: {
      DWORD value = 0;
      if (!manager.GetDword(key, &value)) return false;
      *bytes = BytesOf(value);
      return true;
    }
    case EKeyType_Enum: {
      LONG value = 0;
      if (!manager.GetEnum(key, &value)) return false;
      *bytes = BytesOf(value);
      return true;
    }
    case EKeyType_String: {
      std::u16string* value = nullptr;
      if (!manager.GetString(key, &value)) return false;
      // A null string leaves the bytes empty, yet the key still counts as holding a value.
      if (value != nullptr) {
        bytes->resize(value->size() * sizeof(char16_t));
        if (!value->empty()) std::memcpy(bytes->data(), value->data(), bytes->size());
      }
      manager.FreeString(value);
      return true;
    }
    case EKeyType_Data: {
      void* data = nullptr;
      DWORD size = 0;
      if (!manager.GetData(key, &data, &size)) return false;
      if (data != nullptr) bytes->assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
      // The bytes were copied above, so the manager's copy can be released.
      manager.FreeData(data);
      return true;
    }
    default:
      return false;
  }
}

bool WriteValue(ITarnuSettingsManager& manager, DWORD type, DWORD key, const std::vector<BYTE>& bytes) {
  switch (type) {
    case EKeyType_Bool:
      return manager.SetBool(key, NumberOf<DWORD>(bytes) != 0);
    case EKeyType_Dword:
      return manager.SetDword(key, NumberOf<DWORD>(bytes));
    case EKeyType_Enum: {
      const LONG value = NumberOf<LONG>(bytes);
      return manager.SetEnum(key, &value);
    }
    case EKeyType_String: {
      // Two bytes make one unit, so 10 bytes give 5 characters; c_str() supplies the terminator
      // the bytes lack.
      std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
      if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
      return manager.SetString(key, text.c_str());
    }
    case EKeyType_Data:
      return manager.SetData(key, bytes.empty() ? nullptr : bytes.data(), static_cast<DWORD>(bytes.size()));
    default:
      return false;
  }
}

}  // namespace

SettingsKeyValues SettingsKeyValues::Of(ITarnuSettingsManager& manager) {
  SettingsKeyValues taken;
  CTarnuSettingsDatabase* database = manager.GetDatabase();
  if (database == nullptr) return taken;
  for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
    for (DWORD key = 0; key < VOCABULARY_KEY_COUNTS[type]; ++key) {
      // A key without a value is passed by quietly: reading it would log its absence.
      std::vector<BYTE> bytes;
      // The validity check must come first: a getter called on a key without a value would ask the
      // importers to fill it, and the snapshot would change the store.
      if (!database->IsKeyValid(key, type) || !ReadValue(manager, type, key, &bytes)) continue;
      taken.m_values.emplace(std::make_pair(type, key), std::move(bytes));
    }
  }
  return taken;
}

// Walks only the keys held here, so a key that only the earlier snapshot held is left alone in the
// store. A refusal stops the loop at once, and the values already written stay.
bool SettingsKeyValues::WriteChangedSince(const SettingsKeyValues& earlier, ITarnuSettingsManager& manager) const {
  for (const auto& [typeAndKey, bytes] : m_values) {
    const auto before = earlier.m_values.find(typeAndKey);
    // If Dword 11 went from 6 to 0 its bytes differ and it is written; had it stayed 6, the target
    // would keep its own value.
    if (before != earlier.m_values.end() && before->second == bytes) continue;
    if (!WriteValue(manager, typeAndKey.first, typeAndKey.second, bytes)) return false;
  }
  return true;
}
