// The wide paths against the per-pixel reference: the whole pipeline (normaliser, replication
// filter, both compressors) on wide rows of every kind of content, byte for byte.
#include "engine/raster/RasterWide.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/raster/CNormalizer.h"
#include "engine/raster/WidePathCheck.h"

namespace {

using Bytes = std::vector<BYTE>;
using rasterpaths::Path;

enum class Content { kWhite, kLineArt, kFlat, kPhoto, kMixed };

const char* Name(Content content) {
  switch (content) {
    case Content::kWhite:
      return "white";
    case Content::kLineArt:
      return "line art";
    case Content::kFlat:
      return "flat";
    case Content::kPhoto:
      return "photograph";
    default:
      return "mixed";
  }
}

// An input layout and whether no ink is 0 (four-colour layouts) or 0xFF.
struct Input {
  widepathcheck::Input layout;
  bool inkIsZero;
};

const Input kBgr{widepathcheck::kInputs[0], false};
const Input kRgb{widepathcheck::kInputs[1], false};
const Input kBgrx{widepathcheck::kInputs[2], false};
const Input kXrgb{widepathcheck::kInputs[3], false};
const Input kCmyk{widepathcheck::kInputs[4], true};
const Input kKcmy{widepathcheck::kInputs[5], true};

// One pixel's ink (0 = none) in each channel of the content at (x, y); the rows change slowly
// downwards, so the seed row and the filter's vertical pairs both come into play.
void Ink(Content content, DWORD x, DWORD y, DWORD width, std::mt19937& rng, BYTE ink[4]) {
  static const BYTE kPalette[][4] = {{55, 225, 225, 0}, {225, 95, 195, 10}, {235, 215, 55, 0}, {15, 35, 215, 90}};
  std::fill_n(ink, 4, 0);
  if (content == Content::kMixed) {
    // Bands of each kind across the row, plus a noisy palette band (runs, seed, cache and
    // north-east colours, short literals).
    const DWORD band = x * 5 / std::max<DWORD>(width, 1);
    if (band == 4) {
      std::memcpy(ink, kPalette[(rng() % 3) * (rng() % 2)], 4);
      return;
    }
    content = static_cast<Content>(band);
  }
  switch (content) {
    case Content::kWhite:
      break;
    case Content::kLineArt:
      if (x % 97 < 2 || (y % 16 == 0 && x > 10 && x + 10 < width)) std::fill_n(ink, 4, 255);
      break;
    case Content::kFlat: {
      // Areas of four colours, each made of patches a level or two apart, so blocks of
      // neighbouring patches join while the areas stay apart.
      const BYTE shade = static_cast<BYTE>((x / 24 + y / 4) % 3);
      for (int k = 0; k < 4; ++k) ink[k] = static_cast<BYTE>(kPalette[(x / 180 + y / 8) % 4][k] + shade);
      break;
    }
    default:
      for (int k = 0; k < 4; ++k) {
        const int base = static_cast<int>((x * (k + 1) / 9 + y * 2) % 256);
        ink[k] = static_cast<BYTE>(std::clamp(base + static_cast<int>(rng() % 17) - 8, 0, 255));
      }
      break;
  }
}

Bytes MakeRows(const Input& input, Content content, DWORD width, DWORD rows) {
  Bytes bytes(size_t{width} * input.layout.bytesPerPixel * rows);
  std::mt19937 rng(width * 31 + static_cast<DWORD>(content));
  BYTE* p = bytes.data();
  for (DWORD y = 0; y < rows; ++y) {
    for (DWORD x = 0; x < width; ++x, p += input.layout.bytesPerPixel) {
      BYTE ink[4];
      Ink(content, x, y, width, rng, ink);
      for (DWORD k = 0; k < input.layout.bytesPerPixel; ++k)
        p[k] = input.inkIsZero ? ink[k] : static_cast<BYTE>(255 - ink[k]);
      // A fourth byte that the layout ignores carries noise, which the normaliser must drop.
      if (input.layout.bytesPerPixel == 4 && !input.inkIsZero && rng() % 2)
        p[input.layout.layout == &PixelLayoutXRGB ? 0 : 3] ^= 0x5A;
    }
  }
  return bytes;
}

struct PipelineCase {
  const Input* input;
  DWORD mode;
  DWORD swap;
};

const PipelineCase kPipelines[] = {
    {&kBgr, 0x0A, 1},  {&kBgrx, 0x0A, 0}, {&kBgr, 0x1A, 1}, {&kBgrx, 0x1A, 1}, {&kBgr, 0x0C, 0},  {&kRgb, 0x0C, 0},
    {&kKcmy, 0x0C, 0}, {&kBgr, 0x1C, 1},  {&kRgb, 0x1C, 0}, {&kXrgb, 0x1C, 0}, {&kCmyk, 0x1C, 0}, {&kKcmy, 0x1C, 0},
};
const Content kContents[] = {Content::kWhite, Content::kLineArt, Content::kFlat, Content::kPhoto, Content::kMixed};
const DWORD kThresholds[] = {0, 1, 3, 4, 16, 60};
// 20 rows: five groups of four, so the filter's grid runs through five offsets.
constexpr DWORD kRowCount = 20;

class WideAgainstReference : public ::testing::TestWithParam<DWORD> {};

TEST_P(WideAgainstReference, EveryCompressedRowIsTheSame) {
  const DWORD width = GetParam();
  for (const Content content : kContents) {
    for (const PipelineCase& pipeline : kPipelines) {
      const Bytes rows = MakeRows(*pipeline.input, content, width, kRowCount);
      const bool filtered = (pipeline.mode >> 4) == 1;
      for (const DWORD threshold : kThresholds) {
        if (!filtered && threshold != kThresholds[0]) break;
        SCOPED_TRACE(std::string(Name(content)) + ", mode " + std::to_string(pipeline.mode) + ", layout bytes " +
                     std::to_string(pipeline.input->layout.bytesPerPixel) + ", swap " + std::to_string(pipeline.swap) +
                     ", threshold " + std::to_string(threshold));
        const auto reference = widepathcheck::Compress(Path::kReference, pipeline.input->layout, width, pipeline.mode,
                                                       threshold, pipeline.swap, rows.data(), kRowCount);
        const auto wide = widepathcheck::Compress(Path::kWide, pipeline.input->layout, width, pipeline.mode, threshold,
                                                  pipeline.swap, rows.data(), kRowCount);
        ASSERT_EQ(kRowCount, reference.size());
        for (DWORD y = 0; y < kRowCount; ++y) ASSERT_EQ(reference[y], wide[y]) << "row " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, WideAgainstReference, ::testing::Values(21600u, 4099u, 517u, 13u, 1u));

// A working layout of the filter (its input read as 4-byte pixels), the variant and the mask.
struct KernelCase {
  const Input* input;
  DWORD variant;
  DWORD mask;
};

const KernelCase kKernelCases[] = {
    {&kBgrx, 1, 0xFFFFFE},   {&kBgrx, 2, 0xFFFFFF},   {&kXrgb, 2, 0xFFFFFF00},
    {&kCmyk, 2, 0xFFFFFFFF}, {&kKcmy, 2, 0xFFFFFFFF},
};

// Four working rows of the content; the photograph keeps bits the layout's mask would clear.
std::vector<DWORD> WorkingRows(const KernelCase& layout, Content content, DWORD width) {
  const Bytes bytes = MakeRows(*layout.input, content, width, 4);
  std::vector<DWORD> rows(size_t{width} * 4);
  std::memcpy(rows.data(), bytes.data(), bytes.size());
  if (content != Content::kPhoto) {
    for (DWORD& word : rows) word &= layout.mask;
  }
  return rows;
}

// The kernels of every layout, every threshold from 0 up and several grid offsets: the rows and
// every flag word the same on both paths.
TEST(WideFilterKernels, RowsAndFlagsAreTheSame) {
  for (const DWORD width : {4099u, 517u, 6u}) {
    for (const KernelCase& layout : kKernelCases) {
      const CErnieFilter::_TOperations* kernels = CErnieFilter::FindOperations(*layout.input->layout.layout);
      ASSERT_NE(nullptr, kernels);
      for (const Content content : kContents) {
        const std::vector<DWORD> rows = WorkingRows(layout, content, width);
        for (const DWORD threshold : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 16u, 33u, 60u}) {
          for (const DWORD offset : {0u, 5u, 3u}) {
            SCOPED_TRACE(std::string(Name(content)) + ", width " + std::to_string(width) + ", variant " +
                         std::to_string(layout.variant) + ", threshold " + std::to_string(threshold) + ", offset " +
                         std::to_string(offset));
            const auto reference =
                widepathcheck::FilterGroup(Path::kReference, *kernels, rows, width, offset, threshold, layout.variant);
            const auto wide =
                widepathcheck::FilterGroup(Path::kWide, *kernels, rows, width, offset, threshold, layout.variant);
            ASSERT_EQ(reference, wide);
          }
        }
      }
    }
  }
}

// Calls check(input, mode, swap, source, data) for each converter's input layout, mode and R/B
// swap, with a photograph row of width pixels in that layout and the normaliser's parameters.
template <class Check>
void ForEachConversion(DWORD width, const Check& check) {
  for (const Input* input : {&kBgr, &kRgb, &kBgrx, &kXrgb, &kCmyk}) {
    for (const DWORD mode : {0x0Au, 0x0Cu}) {
      for (const DWORD swap : {0u, 1u}) {
        SCOPED_TRACE("layout bytes " + std::to_string(input->layout.bytesPerPixel) + ", mode " + std::to_string(mode) +
                     ", swap " + std::to_string(swap));
        CNormalizer::_TNormalizerData data;
        data.dwMode = mode;
        data.dwSwapRB = swap;
        check(*input, mode, swap, MakeRows(*input, Content::kPhoto, width, 1), data);
      }
    }
  }
}

// Each converter, also in place for the 4-byte layouts, on both paths.
TEST(WideNormalizer, ConvertsLikeTheReferenceAlsoInPlace) {
  constexpr DWORD kWidth = 517;
  ForEachConversion(
      kWidth, [&](const Input& input, DWORD, DWORD, const Bytes& source, const CNormalizer::_TNormalizerData& data) {
        std::vector<DWORD> converted[2];
        std::vector<DWORD> inPlace[2];
        for (const Path path : {Path::kReference, Path::kWide}) {
          rasterpaths::ScopedPath scoped(path);
          CNormalizer normalizer;
          ASSERT_EQ(1u, normalizer.Init(*input.layout.layout, kWidth, data));
          auto& out = converted[static_cast<int>(path)];
          out.assign(kWidth, 0xDEADBEEF);
          normalizer.NormalizeRow(source.data(), out.data(), 0);
          auto& same = inPlace[static_cast<int>(path)];
          same.assign(kWidth, 0);
          std::memcpy(same.data(), source.data(), std::min(source.size(), same.size() * sizeof(DWORD)));
          normalizer.NormalizeRow(reinterpret_cast<const BYTE*>(same.data()), same.data(), 0);
        }
        EXPECT_EQ(converted[0], converted[1]);
        EXPECT_EQ(inPlace[0], inPlace[1]);
      });
}

// A row compared with its own conversion matches; with the reference changed at any one pixel (in
// the second byte, which every working layout keeps) it does not, on either path, and the wide
// count of matching pixels never reaches past the change.
TEST(WideNormalizer, ARowMatchesItsConversionAndNothingElse) {
  constexpr DWORD kWidth = 149;
  ForEachConversion(kWidth, [&](const Input& input, DWORD mode, DWORD swap, const Bytes& source,
                                const CNormalizer::_TNormalizerData& data) {
    CNormalizer normalizer;
    ASSERT_EQ(1u, normalizer.Init(*input.layout.layout, kWidth, data));
    std::vector<DWORD> converted(kWidth);
    normalizer.NormalizeRow(source.data(), converted.data(), 0);
    const CNormalizer::_TPick pick =
        CNormalizer::FindConversion(*input.layout.layout)->pfnPick(input.layout.bytesPerPixel, mode, swap);
    for (const Path path : {Path::kReference, Path::kWide}) {
      rasterpaths::ScopedPath scoped(path);
      EXPECT_TRUE(normalizer.RowMatches(source.data(), converted.data()));
      for (DWORD at = 0; at < kWidth; ++at) {
        std::vector<DWORD> changed = converted;
        changed[at] ^= 0x100;
        EXPECT_FALSE(normalizer.RowMatches(source.data(), changed.data())) << "pixel " << at;
        EXPECT_LE(rasterwide::CountMatchingConverted(source.data(), changed.data(), kWidth, input.layout.bytesPerPixel,
                                                     pick.abBytes, pick.dwMask),
                  at);
      }
    }
  });
}

// Long enough for two groups of four of the widest vectors, a single vector and a tail.
TEST(WideScans, FindTheFirstMatchAtEveryPosition) {
  constexpr size_t kCount = 149;
  std::vector<DWORD> a(kCount + 1, 7), b(kCount + 1, 7);
  EXPECT_EQ(kCount, rasterwide::FindFirstDifferent(a.data(), b.data(), kCount));
  EXPECT_EQ(kCount, rasterwide::FindFirstNotEqual(a.data(), 7, kCount));
  for (size_t at = 0; at < kCount; ++at) {
    std::vector<DWORD> c = a;
    c[at] = 9;
    EXPECT_EQ(at, rasterwide::FindFirstDifferent(c.data(), b.data(), kCount));
    EXPECT_EQ(at, rasterwide::FindFirstNotEqual(c.data(), 7, kCount));
    EXPECT_EQ(at, rasterwide::FindFlagged(c.data(), 0x8, kCount));
    // A literal of distinct pixels that differ from the seed stops where one equals its seed.
    std::vector<DWORD> row(kCount + 1), seed(kCount + 1);
    for (size_t k = 0; k <= kCount; ++k) {
      row[k] = static_cast<DWORD>(2 * k);
      seed[k] = static_cast<DWORD>(2 * k + 1);
    }
    seed[at] = row[at];
    EXPECT_EQ(at, rasterwide::FindLiteralStop(row.data(), seed.data(), kCount));
    seed[at] = row[at] + 1;
    row[at + 1] = row[at];
    EXPECT_EQ(at, rasterwide::FindLiteralStop(row.data(), seed.data(), kCount));
  }
}

// The byte scans, over two groups of four of the widest byte vectors, a single vector and a tail;
// a second difference further on never hides the first.
TEST(WideScans, FindTheFirstDifferentByteAtEveryPosition) {
  constexpr size_t kCount = 583;
  const Bytes seed(kCount, 0x5A);
  EXPECT_EQ(kCount, rasterwide::FindFirstByteNotEqual(seed.data(), 0x5A, kCount));
  EXPECT_EQ(kCount, rasterwide::FindFirstByteDifferent(seed.data(), seed.data(), kCount));
  for (size_t at = 0; at < kCount; ++at) {
    Bytes row = seed;
    row[at] = 0xA5;
    row[std::min(at + 100, kCount - 1)] = 0xA5;
    EXPECT_EQ(at, rasterwide::FindFirstByteNotEqual(row.data(), 0x5A, kCount));
    EXPECT_EQ(at, rasterwide::FindFirstByteDifferent(row.data(), seed.data(), kCount));
  }
}

// Erasing leaves every byte of the range at the value and none beside it changed, whatever is dirty.
TEST(WideErase, SetsEveryByteOfTheRangeOnly) {
  constexpr size_t kCount = 1000;
  for (size_t dirty : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{500}, kCount - 1}) {
    Bytes bytes(kCount + 2, 0xFF);
    bytes[1 + dirty] = 0x12;
    bytes.front() = bytes.back() = 0x34;
    rasterwide::EraseBytes(bytes.data() + 1, 0xFF, kCount);
    EXPECT_EQ(bytes,
              [&] {
                Bytes expected(kCount + 2, 0xFF);
                expected.front() = expected.back() = 0x34;
                return expected;
              }())
        << "dirty byte " << dirty;
  }
  Bytes dark(kCount, 0);
  rasterwide::EraseBytes(dark.data(), 0xFF, kCount);
  EXPECT_EQ(dark, Bytes(kCount, 0xFF));
}

// Memory already at the value is not written: erasing a clean read-only page does not fault.
TEST(WideErase, LeavesCleanMemoryUnwritten) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* mapping = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  auto* bytes = static_cast<BYTE*>(mapping);
  std::memset(bytes, 0xFF, page);
  ASSERT_EQ(mprotect(mapping, page, PROT_READ), 0);
  rasterwide::EraseBytes(bytes, 0xFF, page - 3);
  EXPECT_EQ(bytes[page - 1], 0xFF);
  munmap(mapping, page);
}

}  // namespace
