// The whole print road against the band path alone, in one run. The road: what "ocelctl print"
// does with the poster picture fitted to a 36 inch wide page at 600 dpi and with the CAD drawing:
// the job input, the core driver's render host, the rendering plug-in and the spooler to the
// discarding port "NUL:". The band path alone: the same bands of the same printable area, drawn by
// the same job input outside the measured time, through the frame-buffer device to the output
// device, its language writer and compression into a discarding sink. Each case runs at two page
// lengths (24 and 48 inches), so that the peak memory shows whether it grows with the page.
// Megapixels are the page's (36 inches by the length at 600 dpi); "road/band" is the road's time
// over the band path's.
//
// Peak memory is the process's peak resident set over the job: the kernel's high-water mark
// (VmHWM) is reset before it (clear_refs) after freed heap memory went back to the system, and
// "peak MiB" is how far it rose above the resident set at the start.
//
// A third case is a hostile job's shape: one path of a million points, stroked, printed banded and
// as vectors through the same road; its time and memory grow with the points, not with the points
// times the bands.
//
// The peer cases ("BM_PeerPage/...") print one sample on the page a peer tool renders for
// scripts/bench-peers: the CAD drawing and the poster on 34 x 44 inches (the model's ANSI E paper)
// and on a 36 inch by 3 m roll (a custom form of that size), and the CAD drawing on ten Letter
// pages, all at 600 dpi.
//
// Run: build/bin/ocelctl_bench (a case takes seconds; --benchmark_filter=Poster picks cases).
// OCEL_BENCH_ROOT=FOLDER keeps the printer in that system root for the next run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <winddi.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LanguageBenchSupport.h"
#include "LanguageTestSupport.h"
#include "TemporaryRoot.h"
#include "common/featureids/FeatureIds.h"
#include "common/settings/SettingsValueCodes.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/objdevice/CObjVirtualDevice.h"
#include "commonrenderextn/objdevice/IObjDeviceJob.h"
#include "standin/GdiEngine.h"
#include "standin/Paths.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr char kPrinter[] = "Bench";
constexpr LONG kDpi = 600;
constexpr LONG kWidthInches = 36;
constexpr double kPointsPerInch = 72;
constexpr LONG kTenthsOfMillimetrePerInch = 254;

// What the plug-in chooses for the sample printer's raster jobs: the QXGL2 language with its RTL
// rasters through the object device, compression method 2 (packed runs).
constexpr DWORD kRoadCompression = 2;

// The print-mode feature's two options.
constexpr const char* kPrintModes[] = {"Banded raster", "Vector with raster"};

enum Sample { kPoster, kCad };

std::string SamplePath(Sample sample) {
  return std::string(OCEL_SAMPLE_JOBS_DIR) + (sample == kPoster ? "/poster.png" : "/cad-roll.pdf");
}

// The process's peak resident set from its construction on.
class PeakMemory {
 public:
  PeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    m_startKiB = Status("VmRSS:");
  }
  double RiseMiB() const { return static_cast<double>(Status("VmHWM:") - m_startKiB) / 1024.0; }

 private:
  static long long Status(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(field, 0) == 0) return std::stoll(line.substr(field.size()));
    }
    return 0;
  }
  long long m_startKiB;
};

// Whether the root holds the bench's printer already (a kept root, set up by an earlier run).
bool PrinterAdded() {
  PrinterVerb verb;
  std::ostringstream out, err;
  return verb.Run({"show", kPrinter}, out, err) == kExitOk;
}

// The sample printer on the discarding port, once per process: in a fresh system root, or with
// OCEL_BENCH_ROOT naming a folder, in that root, kept for the next run, so that a run times
// printing on an installed printer as a person prints, without the printer's installation.
bool PrinterReady(std::string& problem) {
  static const std::string setUp = [] {
    const char* kept = std::getenv("OCEL_BENCH_ROOT");
    if (kept != nullptr && *kept != '\0') {
      standin::SetSystemRoot(kept);
      if (PrinterAdded()) return std::string();
    } else if (!standin::testing::UseTemporaryRootForProcess()) {
      return std::string("no temporary system root");
    }
    PrinterVerb verb;
    std::ostringstream out, err;
    if (verb.Run({"add", kPrinter, "--port", "NUL:"}, out, err) != kExitOk) return err.str();
    return std::string();
  }();
  problem = setUp;
  return setUp.empty();
}

// The job's devmode at 600 dpi on the paper of the given option name.
bool JobDevmodeOnPaper(const std::string& paper, std::vector<BYTE>& devmode, std::string& problem) {
  std::vector<std::string> notKept;
  problem = OptionsVerb::JobDevmode(kPrinter, {{TARNU_FEATURE_PAPERSIZE, paper}}, devmode, notKept);
  if (problem.empty() && !notKept.empty()) problem = "the paper \"" + paper + "\" was not kept: " + notKept.front();
  if (!problem.empty()) return false;
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicPart->dmPrintQuality = kDpi;
  publicPart->dmYResolution = kDpi;
  publicPart->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
  return true;
}

// The job's devmode: the model's 36 x 48 inch paper at 600 dpi, its width and length (tenths of a
// millimetre) set to the case's.
bool JobDevmodeOfSize(LONG widthTenths, LONG lengthTenths, std::vector<BYTE>& devmode, std::string& problem) {
  if (!JobDevmodeOnPaper("Arch E", devmode, problem)) return false;
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicPart->dmPaperWidth = static_cast<short>(widthTenths);
  publicPart->dmPaperLength = static_cast<short>(lengthTenths);
  publicPart->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
  return true;
}

bool JobDevmode(LONG lengthInches, std::vector<BYTE>& devmode, std::string& problem) {
  return JobDevmodeOfSize(kWidthInches * kTenthsOfMillimetrePerInch, lengthInches * kTenthsOfMillimetrePerInch, devmode,
                          problem);
}

// The user's custom form of the name and size added to the printer, when a size is given.
bool FormReady(const char* name, const char* size, std::string& problem) {
  if (size == nullptr) return true;
  FormsVerb forms;
  std::ostringstream out, err;
  if (forms.Run({"list", kPrinter}, out, err) == kExitOk && out.str().find(name) != std::string::npos) return true;
  if (forms.Run({"add", kPrinter, name, size}, out, err) == kExitOk) return true;
  problem = err.str();
  return false;
}

// The sample, a picture fitted to the given size in points.
std::unique_ptr<standin::PrintDocument> OpenSampleAt(Sample sample, double widthPoints, double heightPoints,
                                                     std::string& problem) {
  standin::OpenOptions options;
  options.pictureWidth = widthPoints;
  options.pictureHeight = heightPoints;
  return standin::PrintDocument::Open(SamplePath(sample), problem, options);
}

std::unique_ptr<standin::PrintDocument> OpenSample(Sample sample, LONG lengthInches, std::string& problem) {
  return OpenSampleAt(sample, kWidthInches * kPointsPerInch, lengthInches * kPointsPerInch, problem);
}

// What one pass over the page cost.
struct Figures {
  double seconds = 0;
  double peakMiB = 0;
  double bytes = 0;
};

// The road: the sample printed through the render host to the printer on "NUL:".
bool PrintThroughRoad(Sample sample, LONG length, Figures& figures, standin::RenderJobResult& result,
                      std::string& problem) {
  std::vector<BYTE> devmode;
  if (!PrinterReady(problem) || !JobDevmode(length, devmode, problem)) return false;
  std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(u"Bench", problem);
  if (!host) return false;
  PeakMemory memory;
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<standin::PrintDocument> document = OpenSample(sample, length, problem);
  if (!document) return false;
  standin::PrintDocumentPages pages(*document);
  if (!host->Print(devmode, pages, {}, result)) {
    problem = result.error;
    return false;
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.peakMiB = memory.RiseMiB();
  figures.bytes = static_cast<double>(result.bytes);
  return true;
}

// The band surface the render host draws on: 24-bit, red first (the plug-in's palette).
class BandSurface {
 public:
  BandSurface(LONG width, LONG rows)
      : m_palette(EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0)),
        m_bitmap(EngCreateBitmap(SIZEL{width, rows}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr)),
        m_surface(m_bitmap ? EngLockSurface(reinterpret_cast<HSURF>(m_bitmap)) : nullptr) {
    // The surface's memory is put in place here, outside the measured time, as its making is:
    // new memory is only mapped when first written.
    RECTL all{0, 0, width, rows};
    if (m_surface) EngEraseSurface(m_surface, &all, 0);
  }
  ~BandSurface() {
    if (m_surface) EngUnlockSurface(m_surface);
    if (m_bitmap) EngDeleteSurface(reinterpret_cast<HSURF>(m_bitmap));
    if (m_palette) EngDeletePalette(m_palette);
  }
  BandSurface(const BandSurface&) = delete;
  BandSurface& operator=(const BandSurface&) = delete;

  SURFOBJ* Surface() const { return m_surface; }
  HPALETTE Palette() const { return m_palette; }

 private:
  HPALETTE m_palette;
  HBITMAP m_bitmap;
  SURFOBJ* m_surface;
};

// The object device's view of the job: upright, in colour, at the device resolution.
class DeviceJob : public IObjDeviceJob {
 public:
  ILanguageJob* LanguageJob() override { return &language; }
  DWORD GetPageRotationAngle() override { return 0; }
  bool IsGrayscale() override { return false; }
  LONG GetSurfaceResolution() override { return language.resolution; }
  langtest::FakeJob language;
};

// The band path alone, in bands of the road's height: each band cleared by the frame-buffer
// device, drawn by the job input (outside the measured time), then sent through the frame-buffer
// device to the output device as the plug-in sends it.
// The page's printable area is the road's: its width as the road's surface, the same margin on
// every side.
bool SendThroughBandPath(Sample sample, LONG length, const standin::RenderJobResult& road, Figures& figures,
                         std::string& problem) {
  const LONG width = road.surfaceSize.cx;
  const LONG margin = (kWidthInches * kDpi - width) / 2;
  const LONG height = length * kDpi - 2 * margin;
  const LONG bandRows = static_cast<LONG>(road.bandHeight);
  std::unique_ptr<standin::PrintDocument> document = OpenSample(sample, length, problem);
  if (!document) return false;
  langbench::DiscardingSink sink;
  PeakMemory memory;
  BandSurface band(width, bandRows);
  if (!band.Surface()) {
    problem = "no band surface";
    return false;
  }
  auto job = std::make_unique<DeviceJob>();
  langtest::FakeJob& language = job->language;
  language.resolution = kDpi;
  language.pageWidth = language.printableWidth = width;
  language.pageHeight = language.printableHeight = height;
  language.pdev->m_ePdlType = kPdlQxGl2;
  language.pdev->m_bSleekMode = 1;
  language.pdev->m_eRasterCompression = kRoadCompression;
  language.pdev->m_dwPageCount = 1;
  language.pdev->m_dwPageBandCount = static_cast<DWORD>((height + bandRows - 1) / bandRows);
  CObjVirtualDevice device(std::move(job));
  device.SetDataDump(&sink.dump);
  CFrameBufferVirtualDevice frameBuffer(nullptr, _TDriverRasterFormat::k24BppRGB);
  frameBuffer.SetBandSurface(band.Surface());
  std::chrono::duration<double> measured{0};
  auto start = std::chrono::steady_clock::now();
  if (!device.StartPage(1)) {
    problem = "the band path refused the page";
    return false;
  }
  for (LONG top = 0; top < height; top += bandRows) {
    const RECTL rect{0, top, width, std::min(height, top + bandRows)};
    frameBuffer.SetBandRect(rect);
    measured += std::chrono::steady_clock::now() - start;
    const standin::PlayTarget target{
        band.Surface(), band.Palette(), kDpi, kDpi, POINTL{margin, margin + top}, band.Surface()->sizlBitmap};
    if (!document->PlayPage(0, target, problem)) return false;
    start = std::chrono::steady_clock::now();
    frameBuffer.SetBandSurface(band.Surface());
    device.SetBandRect(rect);
    if (!frameBuffer.SendBand(&device, nullptr)) {
      problem = "the band path refused a band";
      return false;
    }
  }
  if (!device.EndPage(1, FALSE, FALSE)) {
    problem = "the band path refused the page's end";
    return false;
  }
  benchmark::DoNotOptimize(sink.dump.Flush());
  measured += std::chrono::steady_clock::now() - start;
  figures.seconds = measured.count();
  figures.peakMiB = memory.RiseMiB();
  figures.bytes = static_cast<double>(sink.helper.bytes);
  return true;
}

void Report(benchmark::State& state, const std::string& prefix, const Figures& figures, double megapixels) {
  state.counters[prefix + " s"] = figures.seconds;
  state.counters[prefix + " Mpx/s"] = megapixels / figures.seconds;
  state.counters[prefix + " peak MiB"] = figures.peakMiB;
  state.counters[prefix + " out MB"] = figures.bytes / 1e6;
}

// One page of the sample, 36 inches wide and the case's length, through the road and through the
// band path alone; the measured time is the road's.
void BM_RoadAndBandPath(benchmark::State& state) {
  const auto sample = static_cast<Sample>(state.range(0));
  const LONG length = static_cast<LONG>(state.range(1));
  Figures road, band;
  std::string problem;
  for (auto _ : state) {
    standin::RenderJobResult result;
    if (!PrintThroughRoad(sample, length, road, result, problem)) return state.SkipWithError(problem.c_str());
    state.SetIterationTime(road.seconds);
    state.counters["band rows"] = result.bandHeight;
    if (!SendThroughBandPath(sample, length, result, band, problem)) {
      return state.SkipWithError(problem.c_str());
    }
  }
  const double megapixels = static_cast<double>(kWidthInches * kDpi) * (length * kDpi) / 1e6;
  Report(state, "road", road, megapixels);
  Report(state, "band", band, megapixels);
  state.counters["road/band"] = road.seconds / band.seconds;
}

// One path of a million points stroked a point wide (text job, 9.6 MB): a 500 point square
// scanned row by row, four times over.
std::string LongStrokeJob() {
  std::string job = "page 600 600\nstroke #000000 1 path M 0 0";
  for (int i = 0; i < 1'000'000; ++i) {
    job += " L " + std::to_string(i % 500) + " " + std::to_string(i / 500 % 500);
  }
  return job + "\n";
}

// The document's first page played as many times as the job has pages.
class RepeatedPage : public standin::RenderPageSource {
 public:
  RepeatedPage(const standin::PrintDocument& document, ULONG pages) : m_pages(document), m_count(pages) {}
  ULONG PageCount() const override { return m_count; }
  BOOL PlayPage(ULONG, const standin::RenderBand& band, std::string& error) override {
    return m_pages.PlayPage(0, band, error);
  }
  std::unique_ptr<standin::PageStrips> PlayInStrips(ULONG, const standin::RenderBand& band,
                                                    std::string& error) override {
    return m_pages.PlayInStrips(0, band, error);
  }
  bool PlaysInStrips() const override { return m_pages.PlaysInStrips(); }

 private:
  standin::PrintDocumentPages m_pages;
  ULONG m_count;
};

using DocumentOpener = std::function<std::unique_ptr<standin::PrintDocument>(std::string& problem)>;

// One job through the road on a fresh render host: the document opened (inside the measured time)
// and its first page printed as many times as pages says; to the printer's port, or to the host
// file outputFile names when it is not empty.
bool TimeRoadJob(const std::vector<BYTE>& devmode, const DocumentOpener& open, ULONG pages, Figures& road,
                 std::string& problem, const std::string& outputFile = std::string()) {
  std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(u"Bench", problem);
  if (!host) return false;
  PeakMemory memory;
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<standin::PrintDocument> document = open(problem);
  if (!document) return false;
  RepeatedPage job(*document, pages);
  standin::RenderJobOptions options;
  if (!outputFile.empty()) options.outputFile = standin::WindowsPath(outputFile);
  standin::RenderJobResult result;
  if (!host->Print(devmode, job, options, result)) {
    problem = result.error;
    return false;
  }
  road.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  road.peakMiB = memory.RiseMiB();
  road.bytes = static_cast<double>(result.bytes);
  return true;
}

// The long stroke read and printed through the road as "ocelctl print" does, on Arch E at the
// printer's defaults, banded or as vectors.
void BM_LongStroke(benchmark::State& state) {
  const char* mode = kPrintModes[state.range(0)];
  static const std::string job = LongStrokeJob();
  std::string problem;
  std::vector<BYTE> devmode;
  std::vector<std::string> notKept;
  if (!PrinterReady(problem)) return state.SkipWithError(problem.c_str());
  problem = OptionsVerb::JobDevmode(kPrinter, {{TARNU_FEATURE_PAPERSIZE, "Arch E"}, {kFeaturePrintMode, mode}}, devmode,
                                    notKept);
  if (!problem.empty()) return state.SkipWithError(problem.c_str());
  const DocumentOpener open = [](std::string& problem) { return standin::PrintDocument::FromBytes(job, ".", problem); };
  Figures road;
  for (auto _ : state) {
    if (!TimeRoadJob(devmode, open, 1, road, problem)) return state.SkipWithError(problem.c_str());
    state.SetIterationTime(road.seconds);
  }
  // Megapixels of the paper, Arch E (36 by 48 inches) at the printer's default 600 dpi.
  Report(state, "road", road, static_cast<double>(kWidthInches * kDpi) * (48 * kDpi) / 1e6);
}

// One job of the sample on a page of the given size (tenths of a millimetre), at 600 dpi, through
// the road: its time, peak memory and stream, to set beside a peer tool's on the same page. The
// paper is the model's of that name, or, with a form size (as "ocelctl forms add" takes it), the
// user's custom form of that name and size, added to the printer first. With OCEL_BENCH_STREAMS
// naming a folder, the stream is kept there as <case>.prn (to compare streams across builds).
void BM_PeerPage(benchmark::State& state, const char* caseName, Sample sample, const char* paper, const char* formSize,
                 LONG widthTenths, LONG lengthTenths, ULONG pages) {
  std::string problem;
  std::vector<BYTE> devmode;
  if (!PrinterReady(problem) || !FormReady(paper, formSize, problem) || !JobDevmodeOnPaper(paper, devmode, problem))
    return state.SkipWithError(problem.c_str());
  const double pointsPerTenth = kPointsPerInch / kTenthsOfMillimetrePerInch;
  const DocumentOpener open = [&](std::string& error) {
    return OpenSampleAt(sample, widthTenths * pointsPerTenth, lengthTenths * pointsPerTenth, error);
  };
  const char* streams = std::getenv("OCEL_BENCH_STREAMS");
  const std::string outputFile = streams ? std::string(streams) + "/" + caseName + ".prn" : std::string();
  Figures road;
  for (auto _ : state) {
    if (!TimeRoadJob(devmode, open, pages, road, problem, outputFile)) return state.SkipWithError(problem.c_str());
    state.SetIterationTime(road.seconds);
  }
  const double megapixels = pages * (widthTenths * double{kDpi} / kTenthsOfMillimetrePerInch) *
                            (lengthTenths * double{kDpi} / kTenthsOfMillimetrePerInch) / 1e6;
  Report(state, "road", road, megapixels);
}

}  // namespace

void RoadCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sample", "inches"});
  for (int sample : {kPoster, kCad})
    for (int length : {24, 48}) b->Args({sample, length});
  b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

void OneTimedRun(benchmark::internal::Benchmark* b) { b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond); }

BENCHMARK(BM_RoadAndBandPath)->Apply(RoadCases);
// 34 x 44 inches (ANSI E), 36 inches by 3 m (a custom form), Letter, in tenths of a millimetre.
BENCHMARK_CAPTURE(BM_PeerPage, cad_34x44in, "cad_34x44in", kCad, "ANSI E", nullptr, 8636, 11176, 1)->Apply(OneTimedRun);
BENCHMARK_CAPTURE(BM_PeerPage, poster_34x44in, "poster_34x44in", kPoster, "ANSI E", nullptr, 8636, 11176, 1)
    ->Apply(OneTimedRun);
BENCHMARK_CAPTURE(BM_PeerPage, cad_36inx3m, "cad_36inx3m", kCad, "Roll 36in x 3m", "914.4x3000mm", 9144, 30000, 1)
    ->Apply(OneTimedRun);
BENCHMARK_CAPTURE(BM_PeerPage, poster_36inx3m, "poster_36inx3m", kPoster, "Roll 36in x 3m", "914.4x3000mm", 9144, 30000,
                  1)
    ->Apply(OneTimedRun);
BENCHMARK_CAPTURE(BM_PeerPage, cad_letter_x10, "cad_letter_x10", kCad, "Letter", nullptr, 2159, 2794, 10)
    ->Apply(OneTimedRun);
BENCHMARK(BM_LongStroke)->ArgName("vector")->DenseRange(0, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
