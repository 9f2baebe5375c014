// A 36 in wide image at 600 dpi (21,600 pixels) read as strips of 512 rows through the driver
// bitmaps, as the raster drawing reads a tiled blit: handed out as it is, converted from BGR or
// from 8-bit indexes to RGB, turned by 90 degrees, and scaled; a plain memory copy of the same
// bytes is the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/bitmap/CDrvScalingBitmap.h"
#include "commonrenderextn/bitmap/PixelConverter.h"

namespace {

constexpr LONG kWidth = 21600;
constexpr LONG kStripRows = 512;

struct Strip {
  LONG bitsPerPixel;
  LONG stride;
  std::vector<BYTE> bits;
  // Rows are padded to 4 bytes, though this width needs none: 24 bits per pixel gives 64,800
  // bytes, 8 bits gives 21,600.
  explicit Strip(LONG bpp) : bitsPerPixel(bpp), stride(((kWidth * bpp + 31) / 32) * 4) {
    bits.resize(static_cast<size_t>(stride) * kStripRows);
    // The fixed seed gives every run the same bytes.
    std::mt19937 rng(5);
    for (BYTE& b : bits) b = static_cast<BYTE>(rng() & 0x3F);  // photo-like noise
  }
};

// Reads the whole strip with the parameters into out (rows of rowBytes).
void ReadStrip(benchmark::State& state, LONG bpp, _TPixelConverter* converter, DWORD rotation) {
  Strip strip(bpp);
  // Any converter passed in is expected to produce 24-bit pixels; a wider output would need a
  // larger buffer.
  const LONG outBits = converter ? 24 : bpp;
  std::vector<BYTE> out(static_cast<size_t>(kWidth) * kStripRows * outBits / 8 + 64);
  for (auto _ : state) {
    // Built anew in each iteration, so the time includes the setup and any work buffer allocation,
    // but not the filling of the strip.
    CDrvPlainBitmap bitmap(SIZEL{kWidth, kStripRows}, bpp, 1, strip.stride, strip.bits.data());
    _TRasterParameters parameters{0, 0, rotation, converter};
    bitmap.SetRasterParameters(&parameters);
    if (!bitmap.SetSourceRect(nullptr)) {
      state.SkipWithError("the strip cannot be read from its first row");
      // SkipWithError does not leave the loop by itself, so the break is needed.
      break;
    }
    const LONG rowBytes = bitmap.RowBytes(converter);
    benchmark::DoNotOptimize(bitmap.CopyAllRows(out.data(), rowBytes, rowBytes));
    // Together with DoNotOptimize this keeps the compiler from dropping the writes to out, which
    // nothing reads.
    benchmark::ClobberMemory();
  }
  // Counted at 3 bytes per pixel even for 8-bit input, so the byte rates of the cases compare
  // directly.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kWidth) * kStripRows * 3);
  // One iteration adds 21,600 x 512 / 1e6 = 11.06 million pixels; kIsRate divides the sum by the
  // elapsed time.
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kStripRows / 1e6,
                                               benchmark::Counter::kIsRate);
}

void MemoryCopyYardstick(benchmark::State& state) {
  Strip strip(24);
  std::vector<BYTE> out(strip.bits.size());
  for (auto _ : state) {
    std::memcpy(out.data(), strip.bits.data(), strip.bits.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kWidth) * kStripRows * 3);
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kStripRows / 1e6,
                                               benchmark::Counter::kIsRate);
}

// With no converter and no turn the whole strip comes back as one band pointing into the bits, so
// the copy in CopyAllRows is the main cost.
void AsItIs(benchmark::State& state) { ReadStrip(state, 24, nullptr, 0); }

void BgrToRgb(benchmark::State& state) {
  _TPixelConverter converter;
  converter.bInput = 5;
  converter.bOutput = 128;
  ReadStrip(state, 24, &converter, 0);
}

void IndexedToRgb(benchmark::State& state) {
  static DWORD palette[256];
  // The mask keeps entries to 24 bits; only entry 255 needs it, where 0x10100FD becomes 0x0100FD.
  for (DWORD i = 0; i < 256; ++i) palette[i] = i * 0x010203u & 0xFFFFFF;
  _TPixelConverter converter;
  converter.bInput = 3;
  converter.bOutput = 128;
  converter.pPalette = palette;
  converter.cPalette = 256;
  ReadStrip(state, 8, &converter, 0);
}

// Goes through the work buffer 32 columns at a time: 21,600 / 32 = 675 bands, each walking all 512
// source rows.
void Turned(benchmark::State& state) { ReadStrip(state, 24, nullptr, 90); }

void ScaledByOneAndAHalf(benchmark::State& state) {
  Strip strip(24);
  // The destination is 32,400 by 768 pixels.
  const LONG width = kWidth * 3 / 2, rows = kStripRows * 3 / 2;
  std::vector<BYTE> out(static_cast<size_t>(width) * 3 * rows);
  for (auto _ : state) {
    CDrvPlainBitmap bitmap(SIZEL{kWidth, kStripRows}, 24, 1, strip.stride, strip.bits.data());
    CDrvScalingBitmap scaling(&bitmap, RECTL{0, 0, kWidth, kStripRows}, width, rows, 24);
    _TRasterParameters parameters;
    scaling.SetRasterParameters(&parameters);
    // No rectangle is the whole bitmap, which is never refused.
    static_cast<void>(scaling.SetSourceRect(nullptr));
    benchmark::DoNotOptimize(scaling.CopyAllRows(out.data(), width * 3, width * 3));
    benchmark::ClobberMemory();
  }
  // Bytes and pixels are counted on the scaled output, 2.25 times the source pixels, so these
  // rates are per pixel produced.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(width) * rows * 3);
  state.counters["Mpx/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * width * rows / 1e6, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(MemoryCopyYardstick)->Unit(benchmark::kMillisecond);
BENCHMARK(AsItIs)->Unit(benchmark::kMillisecond);
BENCHMARK(BgrToRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexedToRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(Turned)->Unit(benchmark::kMillisecond);
BENCHMARK(ScaledByOneAndAHalf)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
