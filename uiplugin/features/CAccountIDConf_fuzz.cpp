// An account-ID file of outside bytes, handed over in pieces of varying size: the list never
// grows past its limit, no id holds a separator or is longer than a line, and the same bytes give
// the same ids however they are split.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

#include "uiplugin/features/CAccountIDConf.h"

namespace {

std::list<std::u16string> Read(const uint8_t* data, size_t size, size_t pieceBytes) {
  std::list<std::u16string> ids;
  size_t at = 0;
  CAccountIDConf::ReadAccountIDLines(
      [&](char* buffer, DWORD bytes) {
        const size_t count = std::min({static_cast<size_t>(bytes), pieceBytes, size - at});
        std::memcpy(buffer, data + at, count);
        at += count;
        return static_cast<DWORD>(count);
      },
      ids);
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t pieceBytes = 1 + data[0] % 7;
  const std::list<std::u16string> whole = Read(data + 1, size - 1, SIZE_MAX);
  if (whole.size() > CAccountIDConf::MaxAccountIDs) abort();
  for (const std::u16string& id : whole) {
    if (id.find(u';') != std::u16string::npos || id.size() > CAccountIDConf::LineBytes) abort();
  }
  if (Read(data + 1, size - 1, pieceBytes) != whole) abort();
  return 0;
}
