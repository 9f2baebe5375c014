// The wide paths against the per-pixel reference on fuzzed rows: the whole pipeline with any
// layout, mode, threshold and width gives the same compressed rows on both paths, and the
// filter's kernels leave the same rows and flags. Aborts on the first difference.
//
// Input: [0] input layout (bits 0-2), R/B swap (bit 3), grid offset (bits 4-6); [1] mode byte;
// [2] threshold; [3] width / 8 (the width is that times 8 plus [4] mod 8); then pixel bytes,
// repeated as needed over 8 rows. Rows are made of few colours so runs, blocks and seed copies
// occur: each input byte picks one of 16 colours taken from the first 64 bytes.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/raster/WidePathCheck.h"

namespace {

using rasterpaths::Path;
using widepathcheck::Compress;
using widepathcheck::FilterGroup;

constexpr size_t kHeader = 5;
constexpr DWORD kRows = 8;

void Check(bool promise) {
  if (!promise) abort();
}

// Rows of 32-bit words from the fuzzed bytes: a palette of 16 words, each byte picking one.
std::vector<DWORD> Words(const uint8_t* data, size_t size, size_t count) {
  DWORD palette[16] = {};
  std::memcpy(palette, data, std::min<size_t>(size, sizeof(palette)));
  palette[0] = 0xFFFFFFFF;  // white in every RGB layout after the mask, ink in four colours
  palette[1] = 0;
  std::vector<DWORD> words(count);
  for (size_t k = 0; k < count; ++k) words[k] = size ? palette[data[k % size] & 15] : 0;
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const widepathcheck::Input& input = widepathcheck::kInputs[(data[0] & 7) % 6];
  const DWORD swap = (data[0] >> 3) & 1;
  const DWORD offset = (data[0] >> 4) & 7;
  const DWORD mode = data[1];
  const DWORD threshold = data[2];
  const DWORD width = DWORD{data[3]} * 8 + data[4] % 8;
  data += kHeader;
  size -= kHeader;

  // The pipeline: the pixel bytes of every row from the palette words.
  const std::vector<DWORD> words = Words(data, size, size_t{width} * kRows);
  std::vector<BYTE> rows(size_t{width} * kRows * input.bytesPerPixel);
  for (size_t k = 0; k < words.size(); ++k) std::memcpy(&rows[k * input.bytesPerPixel], &words[k], input.bytesPerPixel);
  Check(Compress(Path::kReference, input, width, mode, threshold, swap, rows.data(), kRows) ==
        Compress(Path::kWide, input, width, mode, threshold, swap, rows.data(), kRows));

  // The filter's kernels straight on working words, masked or not.
  const CErnieFilter::_TOperations* kernels = CErnieFilter::FindOperations(*input.layout);
  if (kernels && width > offset) {
    std::vector<DWORD> group(words.begin(), words.begin() + size_t{width} * 4);
    const DWORD variant = mode & 1 ? 1 : 2;
    Check(FilterGroup(Path::kReference, *kernels, group, width, offset, threshold, variant) ==
          FilterGroup(Path::kWide, *kernels, group, width, offset, threshold, variant));
  }
  return 0;
}
