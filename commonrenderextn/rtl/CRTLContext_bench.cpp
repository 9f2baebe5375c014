// RTL raster blocks of 36-inch rows at 600 dpi in each row method, for four kinds of page
// content, through the meta language into a discarding output buffer, against a plain memory copy
// of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "AllocationCounting.h"
#include "LanguageBenchSupport.h"
#include "LanguageTestSupport.h"
#include "commonrenderextn/rtl/CRTLContext.h"

namespace {

using langbench::kRows;
using langbench::kWidth;

// The raster writer alone, writing into the output buffer.
class BufferWriter : public CRTLContext {
 public:
  explicit BufferWriter(CDataDump& dump) : m_dump(dump) {}
  void WriteCommand(const void* bytes, DWORD length, DWORD) override {
    // The discarding hand-over never fails.
    static_cast<void>(m_dump.Write(bytes, length));
  }
  void SetCurrentPosition(const POINTL& point) override { m_position = point; }
  POINTL* GetCurrentPosition() override { return &m_position; }
  DWORD GetTransparencyMode() override { return 1; }

 private:
  CDataDump& m_dump;
  POINTL m_position{0, 0};
};

void BM_RtlBlock(benchmark::State& state) {
  const auto content = static_cast<langbench::Content>(state.range(0));
  const DWORD method = static_cast<DWORD>(state.range(1));
  const std::vector<BYTE> rows = langbench::PageRows(content, kWidth);
  const size_t rowBytes = size_t{kWidth} * 3;
  langbench::DiscardingSink sink;
  langtest::FakeJob job;
  BufferWriter writer(sink.dump);
  if (!writer.Init(&job)) {
    state.SkipWithError("Init failed");
    return;
  }
  writer.ConfigureImageData(3, 8, 8, 8, 8, TRUE);
  writer.SetCompressionMethod(method);
  size_t rowsDone = 0, allocations = 0;
  for (auto _ : state) {
    // One block of kRows rows; its set-up is counted with the rows.
    if (!writer.StartRasterGraphics(SIZEL{LONG(kWidth), LONG(kRows)}, SIZEL{LONG(kWidth), LONG(kRows)})) {
      state.SkipWithError("StartRasterGraphics failed");
      break;
    }
    const size_t before = langbench::Allocations();
    for (DWORD y = 0; y < kRows; ++y) writer.SendRow(rows.data() + y * rowBytes, 0);
    allocations += langbench::Allocations() - before;
    writer.EndRasterGraphics();
    rowsDone += kRows;
  }
  state.counters["allocs/row"] = rowsDone ? static_cast<double>(allocations) / rowsDone : 0;
  state.counters["out B/row"] = rowsDone ? static_cast<double>(sink.helper.bytes) / rowsDone : 0;
  state.SetBytesProcessed(static_cast<int64_t>(rowsDone * rowBytes));
  state.counters["Mpx/s"] =
      benchmark::Counter(static_cast<double>(rowsDone) * kWidth / 1e6, benchmark::Counter::kIsRate);
}

// The yardstick: the same rows moved by a plain copy.
void BM_MemcpyYardstick(benchmark::State& state) { langbench::MemcpyYardstick(state, kWidth); }

void Methods(benchmark::internal::Benchmark* b) {
  b->ArgNames({"content", "method"});
  for (int content : {langbench::kWhite, langbench::kLineArt, langbench::kFlatColour, langbench::kPhotograph})
    for (int method : {0, 1, 2, 3, 5, 6, 26}) b->Args({content, method});
}

}  // namespace

BENCHMARK(BM_MemcpyYardstick);
BENCHMARK(BM_RtlBlock)->Apply(Methods);
BENCHMARK_MAIN();
