/*
 * Keeps the preview's answer, its call count and the last request block as values under one
 * registry key. Readers open the key with false and writers with true; where no answer is stored,
 * the answer is TRUE.
 */
#include <windows.h>
#include <winreg.h>

#include "standin/MachineKey.h"
#include "standin/PrintPreview.h"

namespace standin {

namespace {

constexpr WCHAR kPreviewKey[] = u"SOFTWARE\\OcelStandin\\PrintPreview";
constexpr WCHAR kAnswerValue[] = u"Answer";
constexpr WCHAR kCallsValue[] = u"Calls";
constexpr WCHAR kBlockValue[] = u"LastBlock";

}  // namespace

void SetPrintPreviewAnswer(BOOL answer) { MachineKey(kPreviewKey, true).Put(kAnswerValue, answer ? 1 : 0); }

BOOL PrintPreviewAnswer() { return MachineKey(kPreviewKey, false).Number(kAnswerValue, 1) != 0 ? TRUE : FALSE; }

PrintPreviewJournal PrintPreviewCalls() {
  PrintPreviewJournal journal;
  MachineKey key(kPreviewKey, false);
  journal.calls = key.Number(kCallsValue, 0);
  std::vector<BYTE> block(PrintPreviewBlockBytes);
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(block.size());
  // The block is taken over only when it is binary and exactly PrintPreviewBlockBytes long;
  // otherwise lastBlock stays empty, which also stands for no block recorded.
  if (key.get() != nullptr &&
      RegQueryValueExW(key.get(), kBlockValue, nullptr, &type, block.data(), &size) == ERROR_SUCCESS &&
      type == REG_BINARY && size == block.size()) {
    journal.lastBlock = std::move(block);
  }
  return journal;
}

void ClearPrintPreviewCalls() {
  MachineKey key(kPreviewKey, true);
  key.Put(kCallsValue, 0);
  if (key.get() != nullptr) RegDeleteValueW(key.get(), kBlockValue);
}

void RecordPrintPreviewCall(const BYTE* block) {
  MachineKey key(kPreviewKey, true);
  key.Put(kCallsValue, key.Number(kCallsValue, 0) + 1);
  // A null block still counts as a call but leaves the earlier block in place.
  if (key.get() != nullptr && block != nullptr) {
    RegSetValueExW(key.get(), kBlockValue, 0, REG_BINARY, block, static_cast<DWORD>(PrintPreviewBlockBytes));
  }
}

}  // namespace standin
