// Test support, included only by test programs: the log lines a call wrote, and a scripted importer.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZLogTestSupport.h"
#include "common/settings/CBaseImporter.h"
#include "common/settings/ITarnuSettingsManager.h"

namespace settingstest {

// Messages logged since the last call.
inline std::vector<std::u16string> TakeLogMessages() {
  std::vector<std::u16string> messages;
  for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) messages.push_back(record.message);
  return messages;
}

inline bool Contains(const std::vector<std::u16string>& messages, const std::u16string& text) {
  for (const std::u16string& message : messages) {
    if (message == text) return true;
  }
  return false;
}

// An importer that supports the Dword keys it is given and answers each refresh with a fixed value,
// recording the keys it was asked for.
class CScriptedDwordImporter : public CBaseImporter {
 public:
  explicit CScriptedDwordImporter(std::map<DWORD, DWORD> values, std::vector<DWORD>* pRefreshed = nullptr)
      : m_values(std::move(values)), m_pRefreshed(pRefreshed) {}
  bool Init(ITarnuSettingsManager* pManager) override {
    m_pManager = pManager;
    m_pHelper = new CSettingsHelper();
    if (!m_pHelper->Init()) return false;
    for (const auto& entry : m_values) m_pHelper->SetDwordActive(entry.first);
    return true;
  }
  bool RefreshAll() override {
    for (const auto& entry : m_values) RefreshDword(entry.first);
    return true;
  }
  bool RefreshBool(DWORD) override { return false; }
  bool RefreshDword(DWORD key) override {
    if (m_pRefreshed) m_pRefreshed->push_back(key);
    return m_pManager->SetDword(key, m_values.at(key), false);
  }
  bool RefreshEnum(DWORD) override { return false; }
  bool RefreshString(DWORD) override { return false; }
  bool RefreshData(DWORD) override { return false; }

 private:
  std::map<DWORD, DWORD> m_values;
  std::vector<DWORD>* m_pRefreshed;
};

}  // namespace settingstest
