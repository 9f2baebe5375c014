// The compression pipeline with any layout, mode byte, width, threshold and rows. Init accepts
// exactly the layout and method pairings that exist and a refused manager passes nothing on; every
// compressed row stays within the manager's worst case; whenever the filter could not touch the
// rows, each compressed row is what the method's encoder makes of the caller's row normalised
// (independently here), and a method-12 row decoded by a direct-mode manager is that row; a
// decoded pixel is a working-layout pixel in any case.
//
// Input: [0] input layout (bits 0-2), R/B swap (bit 3); [1] mode byte; [2] seed fill;
// [3] filter threshold; [4] width - 1 (mod 200); [5] rows held before they are taken out
// (1 to 4); then the rows, the last one possibly short.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/raster/CCompressionManager.h"
#include "engine/raster/LayoutReference.h"
#include "engine/raster/WidePathCheck.h"

namespace {

constexpr DWORD kMaxWidth = 200;

void Check(bool promise) {
  if (!promise) abort();
}

using layoutreference::FillWord;
using layoutreference::IsBgr;
using layoutreference::Normalized;
using layoutreference::PixelMask;
using widepathcheck::Input;
using widepathcheck::kInputs;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const Input& input = kInputs[(data[0] & 7) % std::size(kInputs)];
  const bool swap = data[0] & 8;
  CCompressionManager::_CompressionManagerData settings;
  settings.dwMode = data[1];
  settings.dwSeedFill = data[2];
  settings.dwThreshold = data[3];
  settings.dwSwapRB = swap;
  const DWORD width = 1 + data[4] % kMaxWidth;
  const LONG held = 1 + data[5] % 4;
  data += 6;
  size -= 6;

  const DWORD method = settings.dwMode & 0x0F;
  const bool accepted = method == 0x0C || (method == 0x0A && IsBgr(input));
  CCompressionManager pipeline;
  Check(pipeline.Init(TRUE, *input.layout, width, settings) == (accepted ? 1u : 0u));
  if (!accepted) {
    DWORD ready = 0;
    DWORD length = 0;
    pipeline.AddRow(data, 0, static_cast<DWORD>(size), &ready, nullptr);
    Check(pipeline.GetPendingRows() == 0 && pipeline.GetCompressedRow(&length) == nullptr &&
          pipeline.GetMaxCompressedSize(4) == 0);
    return 0;
  }
  CCompressionManager decoder;
  const bool decodes = method == 0x0C;
  if (decodes) Check(decoder.Init(FALSE, *input.layout, width, settings) == 1);
  // Rows pass unfiltered when there is no filter, when it is a pass-through, or when each row
  // leaves the ring before a second one arrives.
  const bool filtered = (settings.dwMode >> 4) == 1 && settings.dwThreshold > 0 && held > 1;
  const DWORD bound = pipeline.GetMaxCompressedSize(width * 4);
  const auto direct =
      layoutreference::DirectEncoder(input, width, settings.dwMode, static_cast<BYTE>(settings.dwSeedFill));
  Check(direct != nullptr);

  const size_t rowBytes = size_t{width} * input.bytesPerPixel;
  std::vector<std::vector<DWORD>> expected;  // the rows in the ring, oldest first
  auto takeOut = [&] {
    DWORD length = 0;
    const BYTE* compressed = pipeline.GetCompressedRow(&length);
    Check(compressed != nullptr && length <= bound);
    const std::vector<DWORD> row = expected.front();
    expected.erase(expected.begin());
    Check(pipeline.GetPendingRows() == static_cast<LONG>(expected.size()));
    if (!filtered) {
      direct->CompressRow(reinterpret_cast<const BYTE*>(row.data()), 0, width * 4, nullptr, nullptr);
      DWORD directLength = 0;
      const BYTE* directBytes = direct->GetCompressedData(&directLength);
      Check(directLength == length && std::memcmp(directBytes, compressed, length) == 0);
    }
    if (!decodes) return;
    const std::vector<BYTE> stream(compressed, compressed + length);
    DWORD ready = 0;
    decoder.AddRow(stream.data(), 0, length, &ready, nullptr);
    DWORD bytes = 0;
    const auto* decoded = reinterpret_cast<const DWORD*>(decoder.GetCompressedRow(&bytes));
    Check(decoded != nullptr && bytes == width * 4);
    for (DWORD x = 0; x < width; ++x) {
      Check((decoded[x] & ~PixelMask(input)) == 0);
      if (!filtered) Check(decoded[x] == row[x]);
    }
  };
  while (size > 0) {
    // Exactly the caller's bytes, so a read past a short row is caught.
    const std::vector<BYTE> row(data, data + std::min(size, rowBytes));
    data += row.size();
    size -= row.size();
    const DWORD supplied = static_cast<DWORD>(row.size() / input.bytesPerPixel);
    std::vector<DWORD> normalized(width, FillWord(input, settings.dwMode, static_cast<BYTE>(settings.dwSeedFill)));
    for (DWORD x = 0; x < supplied; ++x)
      normalized[x] = Normalized(input, row.data() + x * input.bytesPerPixel, settings.dwMode, swap);
    expected.push_back(normalized);
    DWORD ready = 0;
    pipeline.AddRow(row.data(), 0, static_cast<DWORD>(row.size()), &ready, nullptr);
    Check(pipeline.GetPendingRows() == static_cast<LONG>(expected.size()));
    if (static_cast<LONG>(expected.size()) == held) {
      while (!expected.empty()) takeOut();
    }
  }
  while (!expected.empty()) takeOut();
  Check(pipeline.Release() == 1);
  DWORD length = 0;
  Check(pipeline.GetCompressedRow(&length) == nullptr);
  return 0;
}
