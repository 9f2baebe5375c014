// The paper list's values of one custom medium, as any bytes the printer data may hold.
#include <cstddef>
#include <cstdint>

#include "uiplugin/media/CustomMediaEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks each value's kind (two bits apiece); the rest is cut into four values.
  if (size == 0) return 0;
  CustomMediaEntry::StoredText values[4];
  const size_t share = (size - 1) / 4;
  for (size_t index = 0; index < 4; ++index) {
    values[index].kind = static_cast<CustomMediaEntry::StoredText::Kind>((data[0] >> (2 * index)) % 3);
    const uint8_t* start = data + 1 + index * share;
    values[index].bytes.assign(start, start + (index == 3 ? size - 1 - 3 * share : share));
  }
  const auto entry = CustomMediaEntry::Parse(values[0], values[1], values[2], values[3]);
  if (entry && entry->id.empty()) __builtin_trap();
  return 0;
}
