/*
 * Builds one enabled option record that holds a message twice, whole as custom data and cut as
 * display name, then passes it to the worker.
 */
#include "uiplugin/features/MessageOption.h"

#include <algorithm>

#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/model/ZoruOption.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kMessageOption = 1;

}  // namespace

DWORD PutMessageOption(CZoruConfigWorker& worker, DWORD classId, DWORD featureId, const std::u16string& text,
                       LPCWSTR classAndMethod) {
  LocalRecord<_ZORU_OPTION> record = AllocateLocalRecord<_ZORU_OPTION>(classAndMethod, __LINE__);
  record->dwFeatureID = featureId;
  record->dwOptionState = record->dwBaseState = OptionState::Enabled;
  auto* copy = static_cast<char16_t*>(AllocateOptionCustomData((text.size() + 1) * sizeof(char16_t)));
  std::copy_n(text.c_str(), text.size() + 1, copy);
  record->pCustomData = copy;
  // One character stays free for the terminating null; a longer text is cut here only, not in the
  // custom data.
  text.copy(record->wchDisplayName, std::min<size_t>(text.size(), ZORU_TEXT_CHARS - 1));
  return worker.AddOption(classId, featureId, kMessageOption, record.release(), 0);
}
