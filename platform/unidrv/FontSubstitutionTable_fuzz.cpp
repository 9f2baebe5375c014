// The stored table as any bytes: every pair read has a TrueType font name and a device font name,
// and the table written again reads back as itself.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FontSubstitutionTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const unidrv::FontSubstitutionTable::Map table = unidrv::FontSubstitutionTable::Parse(data, size);
  for (const auto& [trueType, device] : table) {
    if (trueType.empty() || device.empty()) abort();
  }
  const std::vector<BYTE> bytes = unidrv::FontSubstitutionTable::Serialize(table);
  if (unidrv::FontSubstitutionTable::Parse(bytes.data(), bytes.size()) != table) abort();
  return 0;
}
