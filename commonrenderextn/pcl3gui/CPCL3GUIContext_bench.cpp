// PCL3GUI page rows of 36 inches at 600 dpi (or half as many pixels replicated twice) in methods
// 10 and 12, for four kinds of page content, into a discarding output buffer, against a plain
// memory copy of the same bytes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "LanguageBenchSupport.h"
#include "LanguageTestSupport.h"
#include "commonrenderextn/pcl3gui/CGUIMetaLang.h"
#include "engine/raster/CCompressionManager.h"
#include "engine/raster/PixelLayout.h"

namespace {
std::atomic<size_t> g_allocations{0};
}

[[gnu::noinline]] void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using langbench::kRows;
using langbench::kWidth;

void BM_Pcl3guiRows(benchmark::State& state) {
  const auto content = static_cast<langbench::Content>(state.range(0));
  const DWORD mode = static_cast<DWORD>(state.range(1));
  const LONG factor = static_cast<LONG>(state.range(2));
  const DWORD rendered = kWidth / static_cast<DWORD>(factor);
  const std::vector<BYTE> rows = langbench::PageRows(content, rendered);
  const size_t rowBytes = size_t{rendered} * 3;
  langbench::DiscardingSink sink;
  langtest::FakeJob job;
  // At 300 dpi the factor is never folded into the resolution: rows are replicated.
  job.resolution = 300;
  job.scaleFactor = factor;
  job.pageWidth = LONG(kWidth);
  job.pdev->m_eRasterCompression = mode;
  job.pdev->m_dwPageCount = 1;
  CGUIMetaLang writer;
  writer.SetDataDump(&sink.dump);
  writer.Init(&job);
  writer.StartPage(&job);
  writer.SetRowExtent(LONG(rendered), 0);
  writer.StartRaster();
  if (!writer.InitCompression()) {
    state.SkipWithError("InitCompression failed");
    return;
  }
  size_t rowsDone = 0;
  const size_t before = g_allocations.load();
  for (auto _ : state) {
    for (DWORD y = 0; y < kRows; ++y) writer.SendRow(rows.data() + y * rowBytes);
    rowsDone += kRows;
  }
  const size_t allocations = g_allocations.load() - before;
  writer.Flush();
  writer.ReleaseCompression();
  state.counters["allocs/row"] = rowsDone ? static_cast<double>(allocations) / rowsDone : 0;
  state.counters["out B/row"] = rowsDone ? static_cast<double>(sink.helper.bytes) / rowsDone : 0;
  state.SetBytesProcessed(static_cast<int64_t>(rowsDone * size_t{kWidth} * 3));
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(rowsDone) * kWidth / 1e6, benchmark::Counter::kIsRate);
}

// The compression pipeline alone on the same rows: what the writer adds is the difference.
void BM_PipelineAlone(benchmark::State& state) {
  const auto content = static_cast<langbench::Content>(state.range(0));
  const DWORD mode = static_cast<DWORD>(state.range(1));
  const std::vector<BYTE> rows = langbench::PageRows(content, kWidth);
  const size_t rowBytes = size_t{kWidth} * 3;
  const bool method10 = (mode & 0x0F) == 0x0A;
  CCompressionManager manager;
  CCompressionManager::_CompressionManagerData data;
  data.dwMode = mode;
  data.dwSeedFill = 0xFF;
  data.dwThreshold = 16;
  data.dwSwapRB = method10 ? 1 : 0;
  if (!manager.Init(TRUE, method10 ? PixelLayoutBGR : PixelLayoutRGB, kWidth, data)) {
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
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(rowsDone) * kWidth / 1e6, benchmark::Counter::kIsRate);
}

// The yardstick: rows of the same printed width moved by a plain copy.
void BM_MemcpyYardstick(benchmark::State& state) {
  const std::vector<BYTE> rows = langbench::PageRows(langbench::kPhotograph, kWidth);
  const size_t rowBytes = size_t{kWidth} * 3;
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
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(rowsDone) * kWidth / 1e6, benchmark::Counter::kIsRate);
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"content", "mode", "factor"});
  for (int content : {langbench::kWhite, langbench::kLineArt, langbench::kFlatColour, langbench::kPhotograph})
    for (int mode : {0x1A, 0x1C})
      for (int factor : {1, 2}) b->Args({content, mode, factor});
}

}  // namespace

void PipelineCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"content", "mode"});
  for (int content : {langbench::kWhite, langbench::kLineArt, langbench::kFlatColour, langbench::kPhotograph})
    for (int mode : {0x1A, 0x1C}) b->Args({content, mode});
}

BENCHMARK(BM_MemcpyYardstick);
BENCHMARK(BM_PipelineAlone)->Apply(PipelineCases);
BENCHMARK(BM_Pcl3guiRows)->Apply(Cases);
BENCHMARK_MAIN();
