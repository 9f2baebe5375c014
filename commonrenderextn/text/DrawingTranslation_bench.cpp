// The drawing translation timed onto a device that discards what it gets: a 21,600-pixel-wide
// image sent as tiles of 512 pixels, with and without the raster cache, and a vector page of line
// segments, filled polygons and glyphs under a complex clip of 100 rectangles. Each reports
// primitives per second and heap allocations per primitive; a memory copy of the same bytes is the
// yardstick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <standin/GdiEngine.h>

#include "CDiscardingVirtualDevice.h"
#include "CRecordedClipLines.h"
#include "commonrenderextn/text/TextDrawing.h"
#include "commonrenderextn/translation/ComplexClipPath.h"
#include "commonrenderextn/translation/PathDrawing.h"
#include "commonrenderextn/translation/RasterDrawing.h"

namespace {
// Counts calls of operator new in the whole process, not bytes. It is never reset, so each
// benchmark takes the difference between two readings.
std::atomic<unsigned long long> g_allocations{0};
}  // namespace

// Out of line, so that the compiler does not pair the malloc and free inside with a caller's new and
// delete and take them for a mismatch.
[[gnu::noinline]] void* operator new(size_t size) {
  ++g_allocations;
  // malloc(0) may return null, which would look like exhausted memory here, while operator new
  // must return a usable pointer for size 0. So one byte is requested instead.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  // The nothrow form reports failure as null, so the result of malloc is passed on untested.
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
// The replaced forms of new take their memory from malloc, so the matching deletes must use free.
// The sized forms ignore the size, which free does not need.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr LONG kImageWidth = 21600;
// 21600 / 512 leaves a remainder: a row takes 42 full tiles and one of 21600 - 42 * 512 = 96
// pixels. With 512 / 128 = 4 rows of tiles, that makes 43 * 4 = 172 tiles per iteration.
constexpr LONG kTileWidth = 512;
constexpr LONG kTileHeight = 128;
constexpr LONG kImageRows = 512;

// The primitives are those of one iteration, but the allocations are those of the whole run, so
// only the first is multiplied by the iteration count. A total of 0 gives 0 allocations per
// primitive instead of a division by zero.
void ReportCounts(benchmark::State& state, ULONGLONG primitivesPerIteration, unsigned long long allocations) {
  const double total = static_cast<double>(primitivesPerIteration) * static_cast<double>(state.iterations());
  state.counters["primitives/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
  state.counters["allocs/primitive"] = total > 0 ? static_cast<double>(allocations) / total : 0;
}

// The image as a bottom-up 24-bit surface (the way applications hand images over); each tile is a
// blit of one part of it.
struct Image {
  // The surface keeps raw pointers into this vector, so it must not be resized once the
  // constructor has run, and a copied Image would still point at the bits of the first.
  std::vector<BYTE> bits;
  SURFOBJ so{};
  Image() {
    // 21600 * 3 = 64800 bytes is already a multiple of 4, so the rows need no padding to keep the
    // alignment of a bitmap scan line. Another width might.
    const LONG stride = kImageWidth * 3;
    bits.resize(static_cast<size_t>(stride) * kImageRows);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 7);
    so.iType = STYPE_BITMAP;
    so.iBitmapFormat = BMF_24BPP;
    so.sizlBitmap = {kImageWidth, kImageRows};
    // With a negative delta, pvScan0 is the top row, which lies last in memory. Row y is at
    // pvScan0 - y * 64800, so row 511 falls exactly on the start of the buffer.
    so.lDelta = -stride;
    so.cjBits = static_cast<ULONG>(bits.size());
    so.pvBits = bits.data();
    so.pvScan0 = bits.data() + bits.size() - stride;
  }
};

void BM_ImageTiles(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  // Built on the first call and kept, so that filling 33 million bytes is neither timed nor
  // repeated for the second cache setting.
  static Image image;
  CDiscardingVirtualDevice device(VDCAPS_RASTER, RECTL{0, 0, kImageWidth, kImageRows});
  device.allowCache = cached;
  ULONGLONG tiles = 0;
  // Read after the image and the device exist, which leaves their allocations out of the count.
  const unsigned long long before = g_allocations;
  for (auto _ : state) {
    tiles = 0;
    // Only the width is narrowed at the edge. The height needs no such step as long as kImageRows
    // is a multiple of kTileHeight.
    for (LONG y = 0; y < kImageRows; y += kTileHeight)
      for (LONG x = 0; x < kImageWidth; x += kTileWidth) {
        // As the hooks do: the bounds narrowed to the destination.
        const LONG width = std::min(kTileWidth, kImageWidth - x);
        const RECTL destination{x, y, x + width, y + kTileHeight};
        CDrvClipping& clipping = device.GetClipping();
        clipping.SetClipping(&destination, nullptr);
        const POINTL origin{x, y};
        _TRasterDescription raster;
        RECTL source;
        // The three calls depend on their order: this one receives raster and source to fill, the
        // next completes the description from them, and the last draws with both.
        benchmark::DoNotOptimize(CNTEngine::InitializeRasterRectangles(&raster, &source, nullptr, &image.so, nullptr,
                                                                       &origin, nullptr, &destination, nullptr));
        benchmark::DoNotOptimize(CNTEngine::InitializeRasterDescription(&raster, &device, nullptr, nullptr, 0xCCCC,
                                                                        nullptr, &source, nullptr, BMF_24BPP, FALSE));
        benchmark::DoNotOptimize(
            CNTEngine::DrawNTRasterObjects(&device, &image.so, nullptr, &clipping, nullptr, &raster, &source, nullptr));
        ++tiles;
      }
    // Flushed inside the timed loop, so that tiles the cache may still hold are charged to the
    // iteration that sent them.
    CNTEngine::FlushRasterCache(&device);
  }
  // tiles restarts at 0 in each iteration and therefore holds the count of one, which is what
  // ReportCounts expects.
  ReportCounts(state, tiles, g_allocations - before);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kImageWidth) * kImageRows * 3);
  // The device adds up over all iterations, so its totals are divided to give the figures of a
  // single image.
  state.counters["device rasters"] = static_cast<double>(device.primitives) / static_cast<double>(state.iterations());
  state.counters["device bytes"] = static_cast<double>(device.rasterBytes) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(device.checksum);
}
BENCHMARK(BM_ImageTiles)->Arg(0)->Arg(1)->ArgName("cache")->Unit(benchmark::kMillisecond);

void BM_ImageMemoryCopy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(kImageWidth) * kImageRows * 3;
  // Both buffers are written before the loop, so the first copy does not also pay for touching
  // fresh memory.
  std::vector<BYTE> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    // Makes the compiler assume that the copied bytes are read; otherwise it could drop the
    // memcpy, whose result nothing uses.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ImageMemoryCopy)->Unit(benchmark::kMillisecond);

// The vector page: 5,000 polylines of 100 segments stroked, 50,000 filled pentagons and 200 strings
// of 100 glyphs, all under a clip of 10 x 10 rectangles with gaps between them. Strokes under the
// complex clip go through the clip lines, fills reach the device with the clip bounds, and every
// string is enumerated once per clip rectangle.
constexpr LONG kPageWidth = 7200;
constexpr LONG kPageHeight = 4800;
constexpr int kPolylines = 5000;
constexpr int kSegmentsPerPolyline = 100;
constexpr int kPolygons = 50000;
constexpr int kStrings = 200;
constexpr int kGlyphsPerString = 100;

// Holds the engine objects of the page and deletes them itself. The paths of the polygons stay
// alive for drawing, while the polylines survive only as recorded clip lines.
struct VectorPage {
  CLIPOBJ* region = EngCreateClip();
  std::vector<CRecordedClipLines> clipLines;
  std::vector<PATHOBJ*> polygons;
  FONTOBJ* font = standin::CreateFontObj(standin::DefaultFontFile(), 24, 0, 600);
  std::vector<STROBJ*> strings;
  BRUSHOBJ* black = standin::CreateSolidBrushObj(0);
  BRUSHOBJ* white = standin::CreateSolidBrushObj(0xFFFFFF);

  VectorPage() {
    std::vector<RECTL> rects;
    // Each cell is 720 x 480 with a margin of 10 on every side: the first rectangle is
    // (10,10)-(710,470) and the next one in its row starts at 730, leaving a gap of 20 pixels.
    for (LONG row = 0; row < 10; ++row)
      for (LONG column = 0; column < 10; ++column)
        rects.push_back({column * 720 + 10, row * 480 + 10, column * 720 + 710, row * 480 + 470});
    standin::SetClipRegion(region, rects.data(), static_cast<ULONG>(rects.size()));
    // A fixed seed gives the same page in every run, so timings can be compared. Adding or
    // reordering calls of next changes all the shapes that follow.
    unsigned seed = 12345;
    auto next = [&seed](LONG range) {
      seed = seed * 1103515245u + 12345u;
      // The low bits of such a generator repeat after a short period, so they are shifted out
      // before the remainder is taken. The result lies in 0 to range - 1; range must not be 0.
      return static_cast<LONG>((seed >> 8) % static_cast<unsigned>(range));
    };
    // Line art: random walks of short segments. Their clip lines are the engine's work, recorded
    // once here so that the timing is the drawing translation's alone.
    SURFOBJ surface{};
    surface.sizlBitmap = {kPageWidth, kPageHeight};
    LINEATTRS cosmetic{};
    cosmetic.elWidth.l = 1;
    for (int i = 0; i < kPolylines; ++i) {
      PATHOBJ* path = EngCreatePath();
      LONG x = 40 + next(kPageWidth - 80), y = 40 + next(kPageHeight - 80);
      // Path coordinates are 28.4 fixed point, hence the factor of 16 for whole pixels.
      PATHOBJ_bMoveTo(path, POINTFIX{x * 16, y * 16});
      std::vector<POINTFIX> points;
      for (int j = 0; j < kSegmentsPerPolyline; ++j) {
        // next(61) - 30 gives steps of -30 to 30. Clamping comes before scaling, so even with the
        // largest fraction the point stays on the page: 7199 * 16 + 15 is one sixteenth short of
        // 7200.
        x = std::clamp<LONG>(x + next(61) - 30, 0, kPageWidth - 1);
        y = std::clamp<LONG>(y + next(61) - 30, 0, kPageHeight - 1);
        points.push_back({x * 16 + next(16), y * 16 + next(16)});
      }
      PATHOBJ_bPolyLineTo(path, points.data(), static_cast<ULONG>(points.size()));
      // The path is deleted straight afterwards, so the recording must not depend on it.
      clipLines.push_back(CRecordedClipLines::Record(path, region, &surface, &cosmetic));
      EngDeletePath(path);
    }
    // The corners reach at most 40 pixels right of and below (x, y), and the range of next is
    // reduced by as much, which keeps each polygon on the page. The starting point and four
    // corners make the pentagon.
    for (int i = 0; i < kPolygons; ++i) {
      const LONG x = next(kPageWidth - 40), y = next(kPageHeight - 40);
      POINTFIX corners[4] = {{(x + 30) * 16, y * 16},
                             {(x + 40) * 16, (y + 25) * 16},
                             {(x + 15) * 16, (y + 40) * 16},
                             {x * 16, (y + 20) * 16}};
      PATHOBJ* path = EngCreatePath();
      PATHOBJ_bMoveTo(path, POINTFIX{(x + 10) * 16, y * 16});
      PATHOBJ_bPolyLineTo(path, corners, 4);
      PATHOBJ_bCloseFigure(path);
      polygons.push_back(path);
    }
    std::u16string text;
    for (int i = 0; i < kGlyphsPerString; ++i) text += static_cast<char16_t>(u'A' + i % 26);
    for (int i = 0; i < kStrings; ++i)
      strings.push_back(standin::CreateStrObj(font, text.c_str(), static_cast<ULONG>(text.size()),
                                              POINTL{next(kPageWidth / 2), 30 + next(kPageHeight - 60)}, TRUE));
  }
  ~VectorPage() {
    // The strings go before the font they were created from.
    for (PATHOBJ* path : polygons) EngDeletePath(path);
    for (STROBJ* string : strings) standin::DeleteStrObj(string);
    standin::DeleteBrushObj(black);
    standin::DeleteBrushObj(white);
    if (font) standin::DeleteFontObj(font);
    EngDeleteClip(region);
  }
};

// The parts are bits and can be combined: 1 + 2 + 4 = 7 is the whole page.
enum Part : int64_t { kStrokePart = 1, kPolygonPart = 2, kGlyphPart = 4, kWholePage = 7 };

void BM_VectorPageUnderComplexClip(benchmark::State& state) {
  static VectorPage page;
  const int64_t parts = state.range(0);
  const RECTL band{0, 0, kPageWidth, kPageHeight};
  CDiscardingVirtualDevice device(VDCAPS_VECTOR | VDCAPS_RASTER | VDCAPS_STROKES | VDCAPS_BEZIERS, band);
  LINEATTRS cosmetic{};
  cosmetic.elWidth.l = 1;
  const unsigned long long before = g_allocations;
  for (auto _ : state) {
    CDrvClipping& clipping = device.GetClipping();
    // No clipping is set for the strokes, because their clip lines were already cut against the
    // region when they were recorded.
    if (parts & kStrokePart)
      for (CRecordedClipLines& lines : page.clipLines) {
        _TStrokeDescription stroke;
        stroke.lWidth = 1;
        benchmark::DoNotOptimize(CNTEngine::DrawClipLines(&device, &lines, &stroke, &cosmetic));
      }
    if (parts & kPolygonPart)
      for (PATHOBJ* path : page.polygons) {
        // Set anew for each polygon, so the cost of setting the clip is part of the time measured.
        clipping.SetClipping(&band, page.region);
        _TFillDescription fill;
        benchmark::DoNotOptimize(CNTEngine::DrawPathObject(&device, &clipping, path, &fill, nullptr, POINTL{0, 0}));
      }
    if (parts & kGlyphPart)
      for (STROBJ* string : page.strings) {
        clipping.SetClipping(&band, page.region);
        benchmark::DoNotOptimize(CNTEngine::DrawTextString(&device, nullptr, &clipping, string, page.font, nullptr,
                                                           nullptr, page.black, page.white, nullptr, 0x0D0D, nullptr));
      }
  }
  // Counts what is handed to the translation, not what reaches the device: 500,000 segments +
  // 50,000 polygons + 20,000 glyphs = 570,000 for the whole page. The device's own count is
  // reported separately.
  const ULONGLONG primitives = ((parts & kStrokePart) ? static_cast<ULONGLONG>(kPolylines) * kSegmentsPerPolyline : 0) +
                               ((parts & kPolygonPart) ? kPolygons : 0) +
                               ((parts & kGlyphPart) ? kStrings * kGlyphsPerString : 0);
  ReportCounts(state, primitives, g_allocations - before);
  state.counters["device primitives"] =
      static_cast<double>(device.primitives) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(device.checksum);
}
BENCHMARK(BM_VectorPageUnderComplexClip)
    ->ArgName("parts")
    ->Arg(kStrokePart)
    ->Arg(kPolygonPart)
    ->Arg(kGlyphPart)
    ->Arg(kWholePage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The yardstick of the vector page: copying the bytes of its points.
void BM_VectorPageMemoryCopy(benchmark::State& state) {
  // A polyline has one point more than it has segments, a pentagon has 5, and a glyph counts as
  // one: 505,000 + 250,000 + 20,000 = 775,000 points.
  const size_t bytes = (static_cast<size_t>(kPolylines) * (kSegmentsPerPolyline + 1) + kPolygons * 5 +
                        static_cast<size_t>(kStrings) * kGlyphsPerString) *
                       sizeof(POINTFIX);
  std::vector<BYTE> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_VectorPageMemoryCopy);

}  // namespace

BENCHMARK_MAIN();
