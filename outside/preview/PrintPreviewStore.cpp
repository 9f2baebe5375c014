#include <windows.h>
#include <winreg.h>

#include "standin/PrintPreview.h"

namespace standin {

namespace {

constexpr WCHAR kPreviewKey[] = u"SOFTWARE\\OcelStandin\\PrintPreview";
constexpr WCHAR kAnswerValue[] = u"Answer";
constexpr WCHAR kCallsValue[] = u"Calls";
constexpr WCHAR kBlockValue[] = u"LastBlock";

// The setting's key, opened for reading or created for writing; closed at the end of the scope.
class PreviewKey {
 public:
  explicit PreviewKey(bool create) {
    if (create) {
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPreviewKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
    } else {
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPreviewKey, 0, KEY_READ, &m_key);
    }
  }
  ~PreviewKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  PreviewKey(const PreviewKey&) = delete;
  PreviewKey& operator=(const PreviewKey&) = delete;
  HKEY get() const { return m_key; }

  // The DWORD value, or `otherwise` when it is not there.
  DWORD Number(LPCWSTR name, DWORD otherwise) const {
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    if (m_key == nullptr ||
        RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
      return otherwise;
    }
    return value;
  }
  void Put(LPCWSTR name, DWORD value) const {
    if (m_key != nullptr)
      RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }

 private:
  HKEY m_key = nullptr;
};

}  // namespace

void SetPrintPreviewAnswer(BOOL answer) { PreviewKey(true).Put(kAnswerValue, answer ? 1 : 0); }

BOOL PrintPreviewAnswer() { return PreviewKey(false).Number(kAnswerValue, 1) != 0 ? TRUE : FALSE; }

PrintPreviewJournal PrintPreviewCalls() {
  PrintPreviewJournal journal;
  PreviewKey key(false);
  journal.calls = key.Number(kCallsValue, 0);
  std::vector<BYTE> block(PrintPreviewBlockBytes);
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(block.size());
  if (key.get() != nullptr &&
      RegQueryValueExW(key.get(), kBlockValue, nullptr, &type, block.data(), &size) == ERROR_SUCCESS &&
      type == REG_BINARY && size == block.size()) {
    journal.lastBlock = std::move(block);
  }
  return journal;
}

void ClearPrintPreviewCalls() {
  PreviewKey key(true);
  key.Put(kCallsValue, 0);
  if (key.get() != nullptr) RegDeleteValueW(key.get(), kBlockValue);
}

void RecordPrintPreviewCall(const BYTE* block) {
  PreviewKey key(true);
  key.Put(kCallsValue, key.Number(kCallsValue, 0) + 1);
  if (key.get() != nullptr && block != nullptr) {
    RegSetValueExW(key.get(), kBlockValue, 0, REG_BINARY, block, static_cast<DWORD>(PrintPreviewBlockBytes));
  }
}

}  // namespace standin
