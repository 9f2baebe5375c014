// A devmode of outside bytes: the buffer is exactly dmSize + dmDriverExtra long (as the platform
// hands devmodes over), and a block that is found lies wholly inside it, after the public part.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "uiplugin/devmode/FindPrivateDevmode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(DEVMODEW)) return 0;
  DEVMODEW header;
  std::memcpy(&header, data, sizeof(header));
  const size_t total = static_cast<size_t>(header.dmSize) + header.dmDriverExtra;
  if (total < sizeof(DEVMODEW)) return 0;
  std::vector<BYTE> buffer(total, 0);
  std::memcpy(buffer.data(), data, size < total ? size : total);
  _TPrivateDm* block = reinterpret_cast<_TPrivateDm*>(1);
  const bool found = FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(buffer.data()), &block);
  if (!found) {
    if (block != nullptr) abort();
    return 0;
  }
  const BYTE* start = reinterpret_cast<const BYTE*>(block);
  if (start < buffer.data() + header.dmSize || start + sizeof(_TPrivateDm) > buffer.data() + buffer.size()) abort();
  if (block->dwSignature != PRIVATEDM_SIGNATURE) abort();
  return 0;
}
