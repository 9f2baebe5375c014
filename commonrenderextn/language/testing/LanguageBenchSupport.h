// Benchmark support: wide page rows of four kinds of content and an output sink that discards
// what it is given, so that a benchmark measures the language writer and not the spooler.
#pragma once

#include <benchmark/benchmark.h>
#include <printoem.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "OutputTestSupport.h"
#include "commonrenderextn/output/CDataDump.h"
#include "engine/raster/CCompressionManager.h"
#include "engine/raster/PixelLayout.h"

namespace langbench {

// 36 inches at 600 dpi.
constexpr DWORD kWidth = 21600;
constexpr DWORD kRows = 64;

enum Content { kWhite, kLineArt, kFlatColour, kPhotograph };

// kRows rows of width RGB pixels, red first.
inline std::vector<BYTE> PageRows(Content content, DWORD width) {
  const size_t rowBytes = size_t{width} * 3;
  std::vector<BYTE> rows(rowBytes * kRows, 0xFF);
  std::mt19937 noise(7);
  const BYTE flat[4][3] = {{220, 20, 20}, {20, 140, 70}, {30, 50, 210}, {250, 200, 30}};
  for (DWORD y = 0; y < kRows; ++y) {
    BYTE* row = rows.data() + y * rowBytes;
    for (DWORD x = 0; x < width; ++x) {
      BYTE* pixel = row + 3 * size_t{x};
      if (content == kLineArt) {
        if (x % 613 < 3 || (y % 24 == 5 && x % 5000 < 4000)) std::memset(pixel, 0, 3);
      } else if (content == kFlatColour) {
        std::memcpy(pixel, flat[(x / 2400 + y / 40) % 4], 3);
      } else if (content == kPhotograph) {
        for (DWORD k = 0; k < 3; ++k) {
          const int smooth = static_cast<int>((x / (k + 2) + y * 3 + k * 60) % 256);
          pixel[k] = static_cast<BYTE>(std::clamp(smooth + static_cast<int>(noise() % 13) - 6, 0, 255));
        }
      }
    }
  }
  return rows;
}

// Counts the bytes handed over and keeps none.
class DiscardingHelper : public outputtest::CRecordingDriverHelper {
 public:
  HRESULT STDMETHODCALLTYPE DrvWriteSpoolBuf(PDEVOBJ, PVOID, DWORD cbSize, DWORD* pdwResult) override {
    bytes += cbSize;
    if (pdwResult) *pdwResult = cbSize;
    return S_OK;
  }
  size_t bytes = 0;
};

class DiscardingSink {
 public:
  DiscardingSink() : dump(&pdev, &helper) { dump.Open(); }
  DEVOBJ pdev{};
  DiscardingHelper helper;
  CDataDump dump;
};

// Pixels per second of rows of the given width, as the benchmarks report them.
inline benchmark::Counter PixelRate(size_t rows, DWORD width) {
  return benchmark::Counter(static_cast<double>(rows) * width / 1e6, benchmark::Counter::kIsRate);
}

// The yardstick: kRows rows of width RGB pixels moved by a plain copy.
inline void MemcpyYardstick(benchmark::State& state, DWORD width) {
  const std::vector<BYTE> rows = PageRows(kPhotograph, width);
  const size_t rowBytes = size_t{width} * 3;
  std::vector<BYTE> target(rowBytes);
  size_t rowsDone = 0;
  for (auto _ : state) {
    for (DWORD y = 0; y < kRows; ++y) {
      std::memcpy(target.data(), rows.data() + y * rowBytes, rowBytes);
      benchmark::ClobberMemory();
    }
    rowsDone += kRows;
  }
  state.SetBytesProcessed(static_cast<int64_t>(rowsDone * rowBytes));
  state.counters["Mpx/s"] = PixelRate(rowsDone, width);
}

// The PCL3GUI compression pipeline alone (method 10 or 12 by the mode) on kRows rows of the content:
// what a writer or a device adds to it is the difference.
inline void PipelineAlone(benchmark::State& state, Content content, DWORD mode, DWORD width) {
  const std::vector<BYTE> rows = PageRows(content, width);
  const size_t rowBytes = size_t{width} * 3;
  const bool method10 = (mode & 0x0F) == 0x0A;
  CCompressionManager manager;
  CCompressionManager::_CompressionManagerData data;
  data.dwMode = mode;
  data.dwSeedFill = 0xFF;
  data.dwThreshold = 16;
  data.dwSwapRB = method10 ? 1 : 0;
  if (!manager.Init(TRUE, method10 ? PixelLayoutBGR : PixelLayoutRGB, width, data)) {
    state.SkipWithError("Init failed");
    return;
  }
  size_t rowsDone = 0;
  for (auto _ : state) {
    for (DWORD y = 0; y < kRows; ++y) {
      manager.AddRow(rows.data() + y * rowBytes, 0, static_cast<DWORD>(rowBytes), nullptr, nullptr);
      while (manager.GetPendingRows() > 0) {
        DWORD length = 0;
        benchmark::DoNotOptimize(manager.GetCompressedRow(&length));
      }
    }
    rowsDone += kRows;
  }
  manager.Release();
  state.SetBytesProcessed(static_cast<int64_t>(rowsDone * rowBytes));
  state.counters["Mpx/s"] = PixelRate(rowsDone, width);
  state.counters["ns/row"] =
      benchmark::Counter(static_cast<double>(rowsDone), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace langbench
