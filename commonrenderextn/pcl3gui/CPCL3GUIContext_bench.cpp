// PCL3GUI page rows of 36 inches at 600 dpi (or half as many pixels replicated twice) in methods
// 10 and 12, for four kinds of page content, into a discarding output buffer, against a plain
// memory copy of the same bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounting.h"
#include "LanguageBenchSupport.h"
#include "LanguageTestSupport.h"
#include "commonrenderextn/pcl3gui/CGUIMetaLang.h"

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
  if (!writer.Init(&job)) {
    state.SkipWithError("Init failed");
    return;
  }
  writer.StartPage(&job);
  writer.SetRowExtent(LONG(rendered), 0);
  writer.StartRaster();
  if (!writer.InitCompression()) {
    state.SkipWithError("InitCompression failed");
    return;
  }
  size_t rowsDone = 0;
  const size_t before = langbench::Allocations();
  for (auto _ : state) {
    bool sent = true;
    for (DWORD y = 0; y < kRows && sent; ++y) sent = writer.SendRow(rows.data() + y * rowBytes) != FALSE;
    if (!sent) {
      state.SkipWithError("SendRow failed");
      break;
    }
    rowsDone += kRows;
  }
  const size_t allocations = langbench::Allocations() - before;
  writer.Flush();
  writer.ReleaseCompression();
  state.counters["allocs/row"] = rowsDone ? static_cast<double>(allocations) / rowsDone : 0;
  state.counters["out B/row"] = rowsDone ? static_cast<double>(sink.helper.bytes) / rowsDone : 0;
  state.SetBytesProcessed(static_cast<int64_t>(rowsDone * size_t{kWidth} * 3));
  state.counters["Mpx/s"] = langbench::PixelRate(rowsDone, kWidth);
}

// The compression pipeline alone on the same rows: what the writer adds is the difference.
void BM_PipelineAlone(benchmark::State& state) {
  langbench::PipelineAlone(state, static_cast<langbench::Content>(state.range(0)), static_cast<DWORD>(state.range(1)),
                           kWidth);
}

// The yardstick: rows of the same printed width moved by a plain copy.
void BM_MemcpyYardstick(benchmark::State& state) { langbench::MemcpyYardstick(state, kWidth); }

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
