// Full-width rows (36 in at 600 dpi) through normaliser, filter and compressor, for four kinds
// of page content and both methods, against a plain memory copy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "engine/raster/CCompressionManager.h"

// Every heap allocation of the process is counted, so the run shows that steady state allocates
// nothing per row.
namespace {
std::atomic<size_t> g_allocations{0};
}

// The replacements are kept out of line: inlined into a caller, the compiler would pair the
// malloc and free inside them with the caller's new and delete and take them for a mismatch.
[[gnu::noinline]] void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr DWORD kWidth = 21600;
constexpr DWORD kRows = 64;
constexpr DWORD kRowBytes = kWidth * 3;

enum Content { kWhite, kLineArt, kFlatAreas, kPhoto };

std::vector<BYTE> MakeRows(Content content) {
  std::vector<BYTE> rows(size_t{kRows} * kRowBytes, 0xFF);
  std::mt19937 rng(42);
  const BYTE palette[][3] = {{200, 30, 30}, {30, 160, 60}, {20, 40, 200}, {240, 220, 40}, {90, 90, 90}};
  for (DWORD y = 0; y < kRows; ++y) {
    BYTE* row = rows.data() + size_t{y} * kRowBytes;
    for (DWORD x = 0; x < kWidth; ++x) {
      BYTE* p = row + 3 * x;
      switch (content) {
        case kWhite:
          break;
        case kLineArt:  // thin vertical strokes, a horizontal rule every 16 rows
          if (x % 997 < 2 || (y % 16 == 0 && x > 1000 && x < 20000)) p[0] = p[1] = p[2] = 0;
          break;
        case kFlatAreas: {
          const BYTE* c = palette[(x / 1800 + y / 32) % 5];
          std::memcpy(p, c, 3);
          break;
        }
        case kPhoto:
          for (int k = 0; k < 3; ++k) {
            const int base = static_cast<int>((x * (k + 1) / 90 + y * 2) % 256);
            p[k] = static_cast<BYTE>(std::clamp(base + static_cast<int>(rng() % 17) - 8, 0, 255));
          }
          break;
      }
    }
  }
  return rows;
}

// Rows go in four at a time, so the filter sees whole groups, and come out compressed.
void BM_Pipeline(benchmark::State& state) {
  const Content content = static_cast<Content>(state.range(0));
  const DWORD mode = static_cast<DWORD>(state.range(1));
  const std::vector<BYTE> rows = MakeRows(content);
  CCompressionManager manager;
  CCompressionManager::_CompressionManagerData data;
  data.dwMode = mode;
  data.dwSeedFill = 0xFF;
  data.dwThreshold = 16;
  data.dwSwapRB = (mode & 0x0F) == 0x0A;
  const _TPixelLayout& input = (mode & 0x0F) == 0x0A ? PixelLayoutBGR : PixelLayoutRGB;
  if (!manager.Init(TRUE, input, kWidth, data)) {
    state.SkipWithError("Init failed");
    return;
  }
  DWORD next = 0;
  size_t outputBytes = 0, rowsDone = 0;
  const size_t allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) {
      manager.AddRow(rows.data() + size_t{next} * kRowBytes, 0, kRowBytes, nullptr, nullptr);
      next = (next + 1) % kRows;
    }
    while (manager.GetPendingRows() > 0) {
      DWORD length = 0;
      const BYTE* bytes = manager.GetCompressedRow(&length);
      benchmark::DoNotOptimize(bytes);
      outputBytes += length;
      ++rowsDone;
    }
  }
  const size_t allocations = g_allocations.load() - allocationsBefore;
  manager.Release();
  state.counters["allocs/row"] = rowsDone ? static_cast<double>(allocations) / rowsDone : 0;
  state.SetBytesProcessed(static_cast<int64_t>(rowsDone * kRowBytes));
  state.counters["Mpx/s"] =
      benchmark::Counter(static_cast<double>(rowsDone) * kWidth / 1e6, benchmark::Counter::kIsRate);
  state.counters["out B/row"] = rowsDone ? static_cast<double>(outputBytes) / rowsDone : 0;
}

// The yardstick: the same input bytes moved by a plain copy.
void BM_MemcpyYardstick(benchmark::State& state) {
  const std::vector<BYTE> rows = MakeRows(kPhoto);
  std::vector<BYTE> target(kRowBytes);
  DWORD next = 0;
  size_t rowsDone = 0;
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) {
      std::memcpy(target.data(), rows.data() + size_t{next} * kRowBytes, kRowBytes);
      benchmark::ClobberMemory();
      next = (next + 1) % kRows;
      ++rowsDone;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(rowsDone * kRowBytes));
  state.counters["Mpx/s"] =
      benchmark::Counter(static_cast<double>(rowsDone) * kWidth / 1e6, benchmark::Counter::kIsRate);
}

void Contents(benchmark::internal::Benchmark* b) {
  b->ArgNames({"content", "mode"});
  for (int content : {kWhite, kLineArt, kFlatAreas, kPhoto})
    for (int mode : {0x1A, 0x1C}) b->Args({content, mode});
}

}  // namespace

BENCHMARK(BM_MemcpyYardstick);
BENCHMARK(BM_Pipeline)->Apply(Contents);
BENCHMARK_MAIN();
