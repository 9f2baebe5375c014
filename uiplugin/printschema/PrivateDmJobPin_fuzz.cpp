// Any bytes as a private devmode block a ticket carries (its checksums made right, so that the
// settings behind them are read): reading the PIN and writing another either leave the block as
// it was or give a block of ours that carries exactly the PIN written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "uiplugin/printschema/PrivateDmJobPin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto block = std::make_unique<_TPrivateDm>();
  std::memcpy(block.get(), data, size < sizeof(_TPrivateDm) ? size : sizeof(_TPrivateDm));
  StorePrivateDmChecksum(block.get());
  static_cast<void>(PrivateDmJobPin::StoresUnderPin(*block));
  static_cast<void>(PrivateDmJobPin::Read(*block));
  for (const std::u16string& pin : {std::u16string(), std::u16string(u"7391")}) {
    const auto before = std::make_unique<_TPrivateDm>(*block);
    if (!PrivateDmJobPin::Write(block.get(), pin)) {
      if (std::memcmp(before.get(), block.get(), sizeof(_TPrivateDm)) != 0) std::abort();
      continue;
    }
    if (!CZoruPrivateDevmodeSettingsImporter::IsReadableBlock(block.get()) || PrivateDmJobPin::Read(*block) != pin) {
      std::abort();
    }
  }
  return 0;
}
