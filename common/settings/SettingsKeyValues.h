// The values a settings store holds, key by key, taken at one moment: so that two moments can be
// compared and only what changed between them written into a store again.
#pragma once

#include <windows.h>

#include <map>
#include <utility>
#include <vector>

#include "common/settings/ITarnuSettingsManager.h"

class SettingsKeyValues {
 public:
  SettingsKeyValues() = default;

  // Every key of the vocabulary that holds a value in the store.
  static SettingsKeyValues Of(ITarnuSettingsManager& manager);

  bool empty() const { return m_values.empty(); }

  // Writes into the store each key whose value here differs from its value in earlier (or that
  // earlier did not hold); false when the store refuses one.
  [[nodiscard]] bool WriteChangedSince(const SettingsKeyValues& earlier, ITarnuSettingsManager& manager) const;

 private:
  // (key type, key) -> the value's bytes: a Bool or Dword or Enum as its 32-bit number, a String as
  // its UTF-16 units, a Data block as it is.
  std::map<std::pair<DWORD, DWORD>, std::vector<BYTE>> m_values;
};
