// The whole band path of a 36 x 48 inch page at 600 dpi: a prepared band surface (64 rows as the
// platform leaves it) through the frame-buffer device to the output device (PCL3GUI or the RTL
// rasters of the object device), its language writer, the compression pipeline and the output
// buffer into a discarding sink; four kinds of content, the page upright and turned by 90 degrees, and on the RTL
// path in colour and in grey (8-bit rows, each pixel through the grey job's colour map). The compression
// pipeline alone on the same rows and a plain memory copy run beside it: the band path's cost is read against both.
#include <benchmark/benchmark.h>
#include <winddi.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AllocationCounting.h"
#include "LanguageBenchSupport.h"
#include "LanguageTestSupport.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/engine/color/CColorMatcher.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/guidevice/CGUIVirtualDevice.h"
#include "commonrenderextn/objdevice/CObjVirtualDevice.h"
#include "commonrenderextn/objdevice/IObjDeviceJob.h"
#include "commonrenderextn/rtl/CRTLContext.h"

namespace {

using langbench::kRows;
using langbench::kWidth;

constexpr LONG kPageLength = 48 * 600;
constexpr LONG kBandsPerPage = kPageLength / LONG(kRows);
constexpr DWORD kMode = 0x1A;
constexpr DWORD kTurned = 3;
constexpr DWORD kPcl3gui = 6;
constexpr DWORD kQxgl2 = 5;

// The band as the platform leaves it, 24-bit RGB: kRows rows across the page, or, on a turned
// page, kRows columns down it that hold the same picture turned. The frame-buffer device clears
// the platform's surface at the start of every band, so the picture is drawn into it again
// (outside the measured time) before the band is sent.
struct PreparedBand {
  PreparedBand(langbench::Content content, bool turned) {
    const std::vector<BYTE> rows = langbench::PageRows(content, kWidth);
    const size_t rowBytes = size_t{kWidth} * 3;
    width = turned ? LONG(kRows) : LONG(kWidth);
    height = turned ? LONG(kWidth) : LONG(kRows);
    stride = (width * 3 + 3) & ~3;
    bits.assign(size_t(stride) * height, 0xFF);
    for (DWORD y = 0; y < kRows; ++y)
      for (DWORD x = 0; x < kWidth; ++x) {
        const BYTE* from = rows.data() + y * rowBytes + 3 * size_t{x};
        BYTE* to = turned ? &bits[size_t(x) * stride + 3 * size_t{y}] : &bits[size_t(y) * stride + 3 * size_t{x}];
        to[0] = from[0], to[1] = from[1], to[2] = from[2];
      }
    drawn = bits;
    surface.sizlBitmap = SIZEL{width, height};
    surface.cjBits = static_cast<ULONG>(drawn.size());
    surface.pvBits = surface.pvScan0 = drawn.data();
    surface.lDelta = stride;
    surface.iBitmapFormat = BMF_24BPP;
    surface.iType = STYPE_BITMAP;
  }
  void Draw() { std::memcpy(drawn.data(), bits.data(), bits.size()); }

  LONG width, height, stride;
  std::vector<BYTE> bits;   // the picture
  std::vector<BYTE> drawn;  // the platform's surface
  SURFOBJ surface{};
};

// The page of 36 x 48 inches at 600 dpi in raster printing mode, upright or turned.
void DescribePage(langtest::FakeJob& job, bool turned, DWORD pdl, DWORD compression) {
  job.resolution = 600;
  job.rotation = turned ? kTurned : 0;
  job.pageWidth = turned ? kPageLength : LONG(kWidth);
  job.pageHeight = turned ? LONG(kWidth) : kPageLength;
  job.pdev->m_ePdlType = pdl;
  job.pdev->m_bSleekMode = 1;
  job.pdev->m_eRasterCompression = compression;
  job.pdev->m_dwPageCount = 1;
  job.pdev->m_dwPageBandCount = kBandsPerPage;
}

// A grey job's matcher as the print processor loads it at the defaults: tone curves only, full intensity.
void LoadGreyMap(benchmark::State& state, CColorMatcher& matcher) {
  _TColorMapSettings request;
  request.bGray = TRUE;
  if (!matcher.SetColorMap(request, 100, _TCurveParameters{}, FALSE)) state.SkipWithError("no grey colour map");
}

// Band after band of the page, page after page, as the job processor drives them; a grey job's bands go
// through its colour map.
void RunBandPath(benchmark::State& state, CDocumentVirtualDevice& device, PreparedBand& band, bool turned,
                 langbench::DiscardingSink& sink, bool grey = false) {
  device.SetDataDump(&sink.dump);
  CFrameBufferVirtualDevice frameBuffer(nullptr, _TDriverRasterFormat::k24BppRGB);
  CColorMatcher matcher;
  if (grey) LoadGreyMap(state, matcher);
  if (!device.StartPage(1)) state.SkipWithError("StartPage failed");
  // The platform's surface is the band buffer from the first band on.
  frameBuffer.SetBandRect(RECTL{0, 0, band.width, band.height});
  frameBuffer.SetBandSurface(&band.surface);
  LONG index = 0;
  size_t rowsDone = 0, bands = 0;
  const size_t before = langbench::Allocations();
  for (auto _ : state) {
    const LONG at = index * LONG(kRows);
    const RECTL rect =
        turned ? RECTL{at, 0, at + LONG(kRows), LONG(kWidth)} : RECTL{0, at, LONG(kWidth), at + LONG(kRows)};
    frameBuffer.SetBandRect(rect);
    state.PauseTiming();
    band.Draw();
    state.ResumeTiming();
    frameBuffer.SetBandSurface(&band.surface);
    device.SetBandRect(rect);
    if (!frameBuffer.SendBand(&device, &matcher)) {
      state.SkipWithError("SendBand failed");
      break;
    }
    rowsDone += kRows;
    ++bands;
    if (++index == kBandsPerPage) {
      index = 0;
      if (!device.EndPage(1, FALSE, FALSE) || !device.StartPage(1)) {
        state.SkipWithError("the page could not be ended and started again");
        break;
      }
    }
  }
  const size_t allocations = langbench::Allocations() - before;
  if (!device.EndPage(1, FALSE, FALSE)) state.SkipWithError("EndPage failed");
  benchmark::DoNotOptimize(sink.dump.Flush());
  state.counters["allocs/band"] = bands ? static_cast<double>(allocations) / bands : 0;
  state.counters["allocs/row"] = rowsDone ? static_cast<double>(allocations) / rowsDone : 0;
  state.counters["out B/row"] = rowsDone ? static_cast<double>(sink.helper.bytes) / rowsDone : 0;
  state.SetBytesProcessed(static_cast<int64_t>(rowsDone * size_t{kWidth} * 3));
  state.counters["Mpx/s"] = langbench::PixelRate(rowsDone, kWidth);
  state.counters["ns/row"] =
      benchmark::Counter(static_cast<double>(rowsDone), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// PCL3GUI: the PCL3GUI device's one raster block per page, method 10.
void BM_BandPathPcl3gui(benchmark::State& state) {
  const bool turned = state.range(1) == 90;
  PreparedBand band(static_cast<langbench::Content>(state.range(0)), turned);
  langbench::DiscardingSink sink;
  langtest::FakeJob job;
  DescribePage(job, turned, kPcl3gui, kMode);
  CGUIVirtualDevice device(static_cast<ILanguageJob*>(&job));
  RunBandPath(state, device, band, turned, sink);
}

// The object device's view of the job: the page's angle and a surface at the device resolution.
class DeviceJob : public IObjDeviceJob {
 public:
  ILanguageJob* LanguageJob() override { return &language; }
  DWORD GetPageRotationAngle() override { return language.rotation == kTurned ? 90 : 0; }
  bool IsGrayscale() override { return grey; }
  LONG GetSurfaceResolution() override { return language.resolution; }
  langtest::FakeJob language;
  bool grey = false;
};

// RTL: the object device's raster block per band, method 10 through the same pipeline, in colour or grey.
void BM_BandPathRtl(benchmark::State& state) {
  const bool turned = state.range(1) == 90;
  const bool grey = state.range(2) != 0;
  PreparedBand band(static_cast<langbench::Content>(state.range(0)), turned);
  langbench::DiscardingSink sink;
  auto job = std::make_unique<DeviceJob>();
  DescribePage(job->language, turned, kQxgl2, CRTLContext::kSeedRowMethod);
  job->grey = grey;
  CObjVirtualDevice device(std::move(job));
  RunBandPath(state, device, band, turned, sink, grey);
}

// The compression pipeline alone on the same kRows rows per iteration.
void BM_PipelineAlone(benchmark::State& state) {
  langbench::PipelineAlone(state, static_cast<langbench::Content>(state.range(0)), kMode, kWidth);
}

void BM_MemcpyYardstick(benchmark::State& state) { langbench::MemcpyYardstick(state, kWidth); }

// Each content upright and turned; with grey, each in colour and in grey.
void AddBandCases(benchmark::internal::Benchmark* b, bool withGrey) {
  if (withGrey) {
    b->ArgNames({"content", "rotation", "grey"});
  } else {
    b->ArgNames({"content", "rotation"});
  }
  for (int content : {langbench::kWhite, langbench::kLineArt, langbench::kFlatColour, langbench::kPhotograph})
    for (int rotation : {0, 90}) {
      if (!withGrey) {
        b->Args({content, rotation});
        continue;
      }
      for (int grey : {0, 1}) b->Args({content, rotation, grey});
    }
}

void BandCases(benchmark::internal::Benchmark* b) { AddBandCases(b, false); }
void ColourAndGreyBandCases(benchmark::internal::Benchmark* b) { AddBandCases(b, true); }

void PipelineCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"content"});
  for (int content : {langbench::kWhite, langbench::kLineArt, langbench::kFlatColour, langbench::kPhotograph})
    b->Args({content});
}

}  // namespace

BENCHMARK(BM_MemcpyYardstick);
BENCHMARK(BM_PipelineAlone)->Apply(PipelineCases);
BENCHMARK(BM_BandPathPcl3gui)->Apply(BandCases);
BENCHMARK(BM_BandPathRtl)->Apply(ColourAndGreyBandCases);
BENCHMARK_MAIN();
