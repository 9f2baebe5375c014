// Stored QuickSet records from outside: registry values another user or an older version wrote.
#include <cstddef>
#include <cstdint>

#include "uiplugin/quicksets/QuickSetRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t pairs : {size_t{0}, size_t{7}, size_t{200}}) {
    const std::optional<StoredQuickSet> read = quicksets::DecodeRecord(data, size, pairs);
    if (!read) continue;
    if (read->name.size() >= quicksets::TextChars || read->formName.size() >= quicksets::TextChars ||
        read->pairs.size() > pairs) {
      __builtin_trap();
    }
  }
  return 0;
}
