// For the tests and fuzz targets that hold the wide paths to the per-pixel reference: the input
// layouts, the whole pipeline on one path, and one group of the filter's kernels on one path.
#pragma once

#include <windows.h>

#include <vector>

#include "engine/raster/CCompressionManager.h"
#include "engine/raster/CErnieFilter.h"
#include "engine/raster/RasterPaths.h"

namespace widepathcheck {

struct Input {
  const _TPixelLayout* layout;
  DWORD bytesPerPixel;
};

inline const Input kInputs[] = {
    {&PixelLayoutBGR, 3},  {&PixelLayoutRGB, 3},  {&PixelLayoutBGRX, 4},
    {&PixelLayoutXRGB, 4}, {&PixelLayoutCMYK, 4}, {&PixelLayoutKCMY, 4},
};

using Rows = std::vector<std::vector<BYTE>>;

// Every compressed row of rowCount rows through a pipeline on the given path. Rows are held until
// four are pending (or the last has come), so the filter sees whole groups. Empty when Init fails.
inline Rows Compress(rasterpaths::Path path, const Input& input, DWORD width, DWORD mode, DWORD threshold, DWORD swap,
                     const BYTE* rows, DWORD rowCount) {
  rasterpaths::ScopedPath scoped(path);
  CCompressionManager manager;
  CCompressionManager::_CompressionManagerData data;
  data.dwMode = mode;
  data.dwSeedFill = 0xFF;
  data.dwThreshold = threshold;
  data.dwSwapRB = swap;
  Rows out;
  if (!manager.Init(TRUE, *input.layout, width, data)) return out;
  const size_t rowBytes = size_t{width} * input.bytesPerPixel;
  for (DWORD y = 0; y < rowCount; ++y) {
    manager.AddRow(rows + y * rowBytes, 0, static_cast<DWORD>(rowBytes), nullptr, nullptr);
    if (manager.GetPendingRows() < 4 && y + 1 < rowCount) continue;
    while (manager.GetPendingRows() > 0) {
      DWORD length = 0;
      const BYTE* bytes = manager.GetCompressedRow(&length);
      out.emplace_back(bytes, bytes + (bytes ? length : 0));
    }
  }
  manager.Release();
  return out;
}

// The filter's three steps on one group of four working rows (width words each), as FilterRows
// runs them with the grid at offset: the rows followed by both flag rows.
inline std::vector<DWORD> FilterGroup(rasterpaths::Path path, const CErnieFilter::_TOperations& kernels,
                                      std::vector<DWORD> rows, DWORD width, DWORD offset, DWORD threshold,
                                      DWORD variant) {
  rasterpaths::ScopedPath scoped(path);
  std::vector<DWORD> flags(size_t{width} * 2, 0);
  DWORD* const ring[4] = {rows.data(), rows.data() + width, rows.data() + 2 * width, rows.data() + 3 * width};
  DWORD* const flags1 = flags.data();
  DWORD* const flags2 = flags.data() + width;
  const DWORD count = width - offset;
  kernels.pfnErniePairKernel(ring[0] + offset, ring[1] + offset, count, flags1 + offset, threshold, variant);
  kernels.pfnErniePairKernel(ring[2] + offset, ring[3] + offset, count, flags2 + offset, threshold, variant);
  kernels.pfnErnieBlockKernel(ring, flags1, flags2, width, threshold, variant);
  CErnieFilter::ErnieReplicate(ring, flags1, flags2, width);
  rows.insert(rows.end(), flags.begin(), flags.end());
  return rows;
}

}  // namespace widepathcheck
