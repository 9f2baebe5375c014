// Page data through the output buffer: rows of a band appended and handed over in 64 KB blocks.
#include <benchmark/benchmark.h>

#include <vector>

#include "commonrenderextn/output/CDataDump.h"
#include "OutputTestSupport.h"

namespace {

void BM_WriteRows(benchmark::State& state) {
  DEVOBJ pdev{};
  outputtest::CRecordingDriverHelper helper;
  helper.keepBytes = false;
  CDataDump dump(&pdev, &helper);
  dump.Open();
  const std::vector<BYTE> row(static_cast<size_t>(state.range(0)), 0x5A);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(dump.Write(row.data(), static_cast<DWORD>(row.size())));
    helper.sizes.clear();
    helper.blocks.clear();
  }
  state.SetBytesProcessed(state.iterations() * 1000 * state.range(0));
}
BENCHMARK(BM_WriteRows)->Arg(100)->Arg(4000)->Arg(40000);

}  // namespace

BENCHMARK_MAIN();
