// The compression pipeline: set-up, pipeline and direct modes, the ring, the worst case.
#include "engine/raster/CCompressionManager.h"

#include <gtest/gtest.h>

#include "engine/raster/LayoutReference.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The defaults give a white seed row and a filter threshold of 16; whether the filter runs at all
// depends on the high nibble of the mode.
CCompressionManager::_CompressionManagerData Data(DWORD mode, DWORD seedFill = 0xFF, DWORD threshold = 16,
                                                  DWORD swap = 0) {
  CCompressionManager::_CompressionManagerData data;
  data.dwMode = mode;
  data.dwSeedFill = seedFill;
  data.dwThreshold = threshold;
  data.dwSwapRB = swap;
  return data;
}

// Copies the bytes, since the manager's pointer holds only until its next call. An empty result
// can be a row that compressed to nothing; a null pointer also gives an empty result but fails the
// expectation as well.
Bytes Take(CCompressionManager& manager) {
  DWORD length = 0;
  const BYTE* bytes = manager.GetCompressedRow(&length);
  EXPECT_NE(nullptr, bytes);
  return bytes ? Bytes(bytes, bytes + length) : Bytes{};
}

// The expected field is the return value of Init, 1 for accepted and 0 for refused.
struct InitCase {
  const _TPixelLayout* input;
  DWORD mode;
  DWORD expected;
};

// Method 10 goes only with the BGR layouts, while method 12 also takes RGB, CMYK and KCMY. The low
// nibbles 0xB and 0 name no method and are refused even for BGR.
TEST(CompressionManagerInit, LayoutAndMethodPairs) {
  const InitCase cases[] = {
      {&PixelLayoutRGB, 0x0A, 0},  {&PixelLayoutRGB, 0x0C, 1},  {&PixelLayoutXRGB, 0x1A, 0},
      {&PixelLayoutBGR, 0x0A, 1},  {&PixelLayoutBGRX, 0x1A, 1}, {&PixelLayoutCMYK, 0x0C, 1},
      {&PixelLayoutKCMY, 0x1C, 1}, {&PixelLayoutBGR, 0x0B, 0},  {&PixelLayoutBGR, 0x00, 0},
  };
  for (const InitCase& c : cases) {
    CCompressionManager manager;
    EXPECT_EQ(c.expected, manager.Init(TRUE, *c.input, 8, Data(c.mode))) << "mode " << c.mode;
    if (c.expected == 0) {
      // Left empty: nothing passes.
      const BYTE row[32] = {};
      // The odd start value of length shows that a refused manager returns null without writing to
      // it.
      DWORD ready = 77, length = 55;
      EXPECT_EQ(0u, manager.AddRow(row, 0, 0, &ready, nullptr));
      EXPECT_EQ(0, manager.GetPendingRows());
      EXPECT_EQ(nullptr, manager.GetCompressedRow(&length));
      EXPECT_EQ(55u, length);
      EXPECT_EQ(0u, manager.GetMaxCompressedSize(4));
    } else {
      // The worst case for 4 input bytes is the same for both methods, whatever the layout.
      EXPECT_EQ(105u, manager.GetMaxCompressedSize(4));
    }
  }
}

// Four rows are held without taking any out. With a filter the last AddRow reports a full group of
// 4; without one AddRow does not write the count, so 99 survives. High nibble 2 is accepted but
// runs unfiltered, like 0.
TEST(CompressionManagerInit, FilterOnlyForHighNibbleOne) {
  for (DWORD mode : {0x1Au, 0x1Cu, 0x0Au, 0x2Au}) {
    CCompressionManager manager;
    ASSERT_EQ(1u, manager.Init(TRUE, PixelLayoutBGR, 2, Data(mode)));
    const BYTE row[6] = {1, 2, 3, 4, 5, 6};
    DWORD ready = 99;
    for (int i = 0; i < 4; ++i) manager.AddRow(row, 0, 0, &ready, nullptr);
    EXPECT_EQ((mode >> 4) == 1 ? 4u : 99u, ready) << "mode " << mode;
    EXPECT_EQ(4, manager.GetPendingRows());
  }
}

// Checks the exact bytes for a row with two white pixels, a run of three, two single colours and a
// last white pixel, coded against the white seed row.
TEST(CompressionManagerPipeline, Method10FromBgrRows) {
  CCompressionManager manager;
  ASSERT_EQ(1u, manager.Init(TRUE, PixelLayoutBGR, 8, Data(0x0A)));
  const Bytes row = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x30, 0x20, 0x10, 0x30, 0x20, 0x10,
                     0x30, 0x20, 0x10, 0x33, 0x22, 0x11, 0x20, 0x40, 0x80, 0xFF, 0xFF, 0xFF};
  DWORD method = 0;
  manager.AddRow(row.data(), 0, 0, nullptr, &method);
  EXPECT_EQ(1, manager.GetPendingRows());
  // The first command, 0x91, covers the two white seed pixels and the run of three. Colours are
  // sent halved, as bit 0 of blue is always 0: 0x102030 becomes 08 10 18, and 0x112233 loses its
  // low bit and becomes 08 91 19. Command 0x02 carries the last three pixels, the white one as the
  // 2-byte zero difference 80 00.
  EXPECT_EQ((Bytes{0x91, 0x08, 0x10, 0x18, 0x02, 0x08, 0x91, 0x19, 0x40, 0x20, 0x10, 0x80, 0x00}), Take(manager));
  EXPECT_EQ(0, manager.GetPendingRows());
  // The same row again equals its seed: method 10 sends nothing.
  manager.AddRow(row.data(), 0, static_cast<DWORD>(row.size()), nullptr, nullptr);
  EXPECT_EQ(Bytes{}, Take(manager));
}

// The same picture as in the method 10 test, with the input bytes in red, green, blue order. The
// commands 0x91 and 0x02 are the same, but each new colour is sent as three whole bytes, neither
// halved nor as a difference, so the final white pixel costs FF FF FF.
TEST(CompressionManagerPipeline, Method12FromRgbRows) {
  CCompressionManager manager;
  ASSERT_EQ(1u, manager.Init(TRUE, PixelLayoutRGB, 8, Data(0x0C)));
  const Bytes row = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x20, 0x30, 0x10, 0x20, 0x30,
                     0x10, 0x20, 0x30, 0x11, 0x22, 0x33, 0x80, 0x40, 0x20, 0xFF, 0xFF, 0xFF};
  manager.AddRow(row.data(), 0, 0, nullptr, nullptr);
  EXPECT_EQ((Bytes{0x91, 0x10, 0x20, 0x30, 0x02, 0x11, 0x22, 0x33, 0x80, 0x40, 0x20, 0xFF, 0xFF, 0xFF}), Take(manager));
}

TEST(CompressionManagerPipeline, ShortRowIsPaddedWithTheSeedFillAndNeverOverread) {
  CCompressionManager manager;
  ASSERT_EQ(1u, manager.Init(TRUE, PixelLayoutBGR, 4, Data(0x0C)));
  // The buffer holds exactly two of the four pixels, so a memory checker would notice a read past
  // the supplied bytes. Input is blue first and method 12 sends red first, hence 30 20 10 comes
  // out as 10 20 30.
  const Bytes twoPixels = {0x30, 0x20, 0x10, 0x60, 0x50, 0x40};
  manager.AddRow(twoPixels.data(), 0, static_cast<DWORD>(twoPixels.size()), nullptr, nullptr);
  // Literal of the two pixels, then white up to the last pixel as seed copies.
  EXPECT_EQ((Bytes{0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x08, 0xFF, 0xFF, 0xFF}), Take(manager));
}

// One manager gives out each row at once, the other holds all four first. Each row is coded
// against the one sent before it, so a row taken in the wrong order would give different bytes.
// Mode 0x0A has no filter, which leaves the holding as the only difference.
TEST(CompressionManagerPipeline, RingKeepsRowsInOrder) {
  std::mt19937 rng(7);
  std::vector<Bytes> rows(4, Bytes(3 * 50));
  for (Bytes& row : rows)
    for (BYTE& b : row) b = static_cast<BYTE>(rng() % 3 * 0x40);

  CCompressionManager stepwise, held;
  ASSERT_EQ(1u, stepwise.Init(TRUE, PixelLayoutBGR, 50, Data(0x0A)));
  ASSERT_EQ(1u, held.Init(TRUE, PixelLayoutBGR, 50, Data(0x0A)));
  std::vector<Bytes> expected;
  for (const Bytes& row : rows) {
    stepwise.AddRow(row.data(), 0, 0, nullptr, nullptr);
    expected.push_back(Take(stepwise));
  }
  for (const Bytes& row : rows) held.AddRow(row.data(), 0, 0, nullptr, nullptr);
  EXPECT_EQ(4, held.GetPendingRows());
  for (const Bytes& e : expected) EXPECT_EQ(e, Take(held));
  // An emptied ring and a released manager both answer with null, and the pending count stays at 0
  // rather than going negative.
  DWORD length = 0;
  EXPECT_EQ(nullptr, held.GetCompressedRow(&length));
  EXPECT_EQ(1u, held.Release());
  EXPECT_EQ(nullptr, held.GetCompressedRow(&length));
  EXPECT_EQ(0, held.GetPendingRows());
}

// Rows that repeat the row before, or differ from it only at one end or only in a bit the
// normaliser drops, in every layout, method, path and a spread of widths: each compressed row is
// what the method's encoder makes of the independently normalised row.
TEST(CompressionManagerPipeline, RowsRepeatingTheSeedAreSentAsTheirConversion) {
  using layoutreference::Normalized;
  std::mt19937 rng(5);
  for (const widepathcheck::Input& input : widepathcheck::kInputs) {
    for (DWORD mode : {0x0Au, 0x0Cu, 0x1Au}) {
      // Init refuses method 10 for the other layouts.
      if ((mode & 0x0F) == 0x0A && !layoutreference::IsBgr(input)) continue;
      for (DWORD width : {1u, 7u, 67u, 997u}) {
        const size_t rowBytes = size_t{width} * input.bytesPerPixel;
        Bytes white(rowBytes, 0xFF), dotAtEnd = white, noise(rowBytes), lowBit, firstPixel;
        dotAtEnd[rowBytes - 1] = 0x20;
        for (BYTE& b : noise) b = static_cast<BYTE>(rng());
        lowBit = noise;
        lowBit[0] ^= 1;  // bit 0 of blue (or of the first byte): dropped by method 10's normaliser
        firstPixel = noise;
        firstPixel[input.bytesPerPixel - 1] ^= 0x80;
        // Each kind of row is followed by itself or by a near copy, so both outcomes of the seed
        // comparison occur: an exact repeat, a change in the last byte, a change in the lowest bit
        // of the first byte, and a change in the first pixel with the way back.
        const std::vector<Bytes> rows = {white, white,  dotAtEnd, dotAtEnd,   white, noise,
                                         noise, lowBit, lowBit,   firstPixel, noise};
        for (auto path : {rasterpaths::Path::kWide, rasterpaths::Path::kReference}) {
          // The path is selected before the manager is set up and stays in force until the end of
          // this loop body.
          rasterpaths::ScopedPath scoped(path);
          CCompressionManager manager;
          ASSERT_EQ(1u, manager.Init(TRUE, *input.layout, width, Data(mode, 0xFF, 16, 1)));
          // The encoder carries its own seed row from one row to the next, so it needs a fresh
          // start with each manager and must be given the same rows in the same order.
          const auto direct = layoutreference::DirectEncoder(input, width, mode, 0xFF);
          ASSERT_NE(nullptr, direct);
          for (size_t r = 0; r < rows.size(); ++r) {
            std::vector<DWORD> working(width);
            for (DWORD x = 0; x < width; ++x) {
              working[x] = Normalized(input, rows[r].data() + size_t{x} * input.bytesPerPixel, mode, true);
            }
            direct->CompressRow(reinterpret_cast<const BYTE*>(working.data()), 0, width * 4, nullptr, nullptr);
            DWORD length = 0;
            const BYTE* bytes = direct->GetCompressedData(&length);
            // Taking each row out at once means the filter of mode 0x1A never has two rows to
            // merge, so the unfiltered reference holds for that mode too.
            manager.AddRow(rows[r].data(), 0, 0, nullptr, nullptr);
            EXPECT_EQ(Bytes(bytes, bytes + length), Take(manager))
                << "layout " << (&input - widepathcheck::kInputs) << ", mode " << mode << ", width " << width
                << ", row " << r << (path == rasterpaths::Path::kWide ? ", wide" : ", reference");
          }
        }
      }
    }
  }
}

// Close but not equal colours: what the filter is for.
std::vector<Bytes> NoisyRows(DWORD width, DWORD count) {
  // Bytes lie between 0x60 and 0x63, so channels differ by at most 3, against the threshold of 16
  // used with these rows.
  std::mt19937 rng(21);
  std::vector<Bytes> rows(count, Bytes(3 * width));
  for (Bytes& row : rows)
    for (BYTE& b : row) b = static_cast<BYTE>(0x60 + rng() % 4);
  return rows;
}

// Sends all rows through one manager and returns the compressed rows in order. With holdGroups,
// rows are taken out only when the filter reports 4 ready; this needs a filter mode and a multiple
// of four rows, otherwise the remainder stays in the ring and is missing from the result. The rows
// must not be empty, as the width comes from the first: 192 bytes make 64 pixels.
std::vector<Bytes> Compress(DWORD mode, const std::vector<Bytes>& rows, bool holdGroups) {
  CCompressionManager manager;
  EXPECT_EQ(1u, manager.Init(TRUE, PixelLayoutBGR, static_cast<DWORD>(rows[0].size() / 3), Data(mode, 0xFF, 16)));
  std::vector<Bytes> out;
  for (const Bytes& row : rows) {
    DWORD ready = 0;
    manager.AddRow(row.data(), 0, 0, &ready, nullptr);
    if (!holdGroups || ready == 4) {
      while (manager.GetPendingRows() > 0) out.push_back(Take(manager));
    }
  }
  return out;
}

// A filter mode must give the same bytes as the plain mode when no row ever has company in the
// ring.
TEST(CompressionManagerFilter, RowsTakenAtOnceAreEncodedUnfiltered) {
  const std::vector<Bytes> rows = NoisyRows(64, 8);
  EXPECT_EQ(Compress(0x0C, rows, false), Compress(0x1C, rows, false));
  EXPECT_EQ(Compress(0x0A, rows, false), Compress(0x1A, rows, false));
}

// Near-equal pixels become equal when merged, and equal pixels compress into runs and seed copies,
// so the held groups must need less than half the bytes.
TEST(CompressionManagerFilter, HeldGroupsAreFilteredBeforeEncoding) {
  const std::vector<Bytes> rows = NoisyRows(64, 8);
  size_t plain = 0, filtered = 0;
  for (const Bytes& row : Compress(0x0C, rows, false)) plain += row.size();
  const std::vector<Bytes> held = Compress(0x1C, rows, true);
  // Confirms that no row was left in the ring; a missing row would make the filtered total look
  // too small.
  ASSERT_EQ(8u, held.size());
  for (const Bytes& row : held) filtered += row.size();
  EXPECT_LT(filtered, plain / 2);
}

// A row that repeats the seed row and then gets company in the ring is filtered as its converted
// self would be: the pair after a repeated row decodes to what it decodes to after another row.
TEST(CompressionManagerFilter, ARepeatedRowHeldWithTheNextIsFilteredAsItself) {
  const DWORD width = 64;
  const std::vector<Bytes> noisy = NoisyRows(width, 3);
  // Sends one row alone to make it the seed row, then two rows held together, and returns the
  // decoded pair. The decoder is in direct mode with the same settings and gets every row, because
  // its seed row has to follow the encoder's.
  auto decodedPair = [&](const Bytes& before) {
    CCompressionManager encoder, decoder;
    EXPECT_EQ(1u, encoder.Init(TRUE, PixelLayoutBGR, width, Data(0x1C, 0xFF, 16)));
    EXPECT_EQ(1u, decoder.Init(FALSE, PixelLayoutBGR, width, Data(0x1C, 0xFF, 16)));
    std::vector<Bytes> decoded;
    auto send = [&] {
      const Bytes encoded = Take(encoder);
      decoder.AddRow(encoded.data(), 0, static_cast<DWORD>(encoded.size()), nullptr, nullptr);
      decoded.push_back(Take(decoder));
    };
    encoder.AddRow(before.data(), 0, 0, nullptr, nullptr);
    send();
    // When the row before was this same row, it is only marked as a repeat here; the next AddRow
    // must write it into the ring before the filter reads the pair.
    encoder.AddRow(noisy[0].data(), 0, 0, nullptr, nullptr);
    encoder.AddRow(noisy[1].data(), 0, 0, nullptr, nullptr);
    send();
    send();
    // Drops the leading row, which differs between the two calls on purpose.
    return std::vector<Bytes>(decoded.begin() + 1, decoded.end());
  };
  const std::vector<Bytes> afterItself = decodedPair(noisy[0]);
  EXPECT_EQ(decodedPair(noisy[2]), afterItself);
  // The filter did act on the pair: the first row is not its plain conversion.
  Bytes plain;
  // Builds the unfiltered row as the decoder would return it: blue, green, red and a zero byte per
  // pixel.
  for (DWORD x = 0; x < width; ++x)
    plain.insert(plain.end(), {noisy[0][3 * x], noisy[0][3 * x + 1], noisy[0][3 * x + 2], 0});
  EXPECT_NE(plain, afterItself[0]);
}

// White over near-white: each method's filter variant knows its own white (0xFFFFFE after the
// method-10 normaliser, 0xFFFFFF for method 12) and so never merges it; with the other
// method's variant the white row would be averaged with the row below.
TEST(CompressionManagerFilter, EachMethodGetsTheVariantOfItsWhite) {
  // The two shades are only 7 apart per channel, well below the threshold of 16, so it is the
  // special treatment of white that keeps them from merging.
  const Bytes white(3 * 8, 0xFF), nearWhite(3 * 8, 0xF8);
  const std::vector<Bytes> rows = {white, nearWhite, white, nearWhite};
  // The plain mode serves as the reference: equal bytes show that the filter left both pairs of
  // rows alone.
  for (auto [plain, filtered] : {std::pair{0x0Au, 0x1Au}, std::pair{0x0Cu, 0x1Cu}}) {
    EXPECT_EQ(Compress(plain, rows, false), Compress(filtered, rows, true)) << "mode " << filtered;
  }
}

// About three quarters of the pixels are 0, the seed fill, and the rest are random, which mixes
// seed copies with new colours. Four-byte KCMY input passes through unchanged, so the decoded rows
// can be compared with the input directly. Twenty rows in sequence also check that both seed rows
// stay in step.
TEST(CompressionManagerDirect, Method12DecodesWhatThePipelineEncoded) {
  std::mt19937 rng(11);
  const DWORD width = 40;
  CCompressionManager encoder, decoder;
  ASSERT_EQ(1u, encoder.Init(TRUE, PixelLayoutKCMY, width, Data(0x0C, 0)));
  ASSERT_EQ(1u, decoder.Init(FALSE, PixelLayoutKCMY, width, Data(0x0C, 0)));
  for (int r = 0; r < 20; ++r) {
    std::vector<DWORD> row(width);
    for (DWORD& p : row) p = rng() % 4 == 0 ? rng() : 0;
    encoder.AddRow(reinterpret_cast<const BYTE*>(row.data()), 0, 0, nullptr, nullptr);
    const Bytes encoded = Take(encoder);
    DWORD ready = 0;
    decoder.AddRow(encoded.data(), 0, static_cast<DWORD>(encoded.size()), &ready, nullptr);
    // In direct mode the count comes from the compressor within AddRow, so it is written even
    // without a filter.
    EXPECT_EQ(1u, ready);
    EXPECT_EQ(1, decoder.GetPendingRows());
    const Bytes decoded = Take(decoder);
    ASSERT_EQ(width * 4, decoded.size());
    EXPECT_EQ(0, std::memcmp(row.data(), decoded.data(), decoded.size()));
  }
}

// In direct mode method 10 does not apply the stream. The two new pixels in it would be black, yet
// the row that comes back is still the seed: 0xFFFFFE twice, stored low byte first as FE FF FF 00.
TEST(CompressionManagerDirect, Method10ReturnsItsSeedRowUnchanged) {
  CCompressionManager decoder;
  ASSERT_EQ(1u, decoder.Init(FALSE, PixelLayoutBGRX, 2, Data(0x0A, 0xFF)));
  const BYTE stream[] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  decoder.AddRow(stream, 0, sizeof(stream), nullptr, nullptr);
  EXPECT_EQ((Bytes{0xFE, 0xFF, 0xFF, 0x00, 0xFE, 0xFF, 0xFF, 0x00}), Take(decoder));
}

// Content that stresses the command stream: noise, alternating pairs, single changed pixels.
std::vector<DWORD> AdversarialRow(int kind, DWORD width, std::mt19937& rng) {
  // Kind 0 is pure noise, kind 1 alternates two random pixels with two white ones, kind 2
  // alternates single white and random pixels, and the last kind puts a random pixel before every
  // two from a small repeating set, 0 to 0x04040404.
  std::vector<DWORD> row(width);
  for (DWORD x = 0; x < width; ++x) {
    switch (kind) {
      case 0:
        row[x] = rng();
        break;
      case 1:
        row[x] = (x / 2) % 2 ? 0xFFFFFFFF : rng();
        break;
      case 2:
        row[x] = x % 2 ? rng() : 0xFFFFFFFF;
        break;
      default:
        row[x] = (x % 3 == 0) ? rng() : 0x01010101 * (x % 5);
        break;
    }
  }
  return row;
}

// The layouts all use four bytes per pixel, so a row of DWORDs is exactly one input row. Each of
// the four kinds comes up six times per manager, and each row is coded against a different kind of
// row before it.
TEST(CompressionManagerLimits, NoRowExceedsTheMaximumCompressedSize) {
  std::mt19937 rng(3);
  const DWORD width = 997;
  for (const _TPixelLayout* layout : {&PixelLayoutBGRX, &PixelLayoutCMYK, &PixelLayoutXRGB}) {
    for (DWORD mode : {0x0Au, 0x0Cu, 0x1Au, 0x1Cu}) {
      CCompressionManager manager;
      // Skips the pairs Init refuses, such as method 10 with CMYK.
      if (!manager.Init(TRUE, *layout, width, Data(mode, 0xFF, 24))) continue;
      const DWORD limit = manager.GetMaxCompressedSize(width * 4);
      for (int r = 0; r < 24; ++r) {
        const std::vector<DWORD> row = AdversarialRow(r % 4, width, rng);
        manager.AddRow(reinterpret_cast<const BYTE*>(row.data()), 0, 0, nullptr, nullptr);
        EXPECT_LE(Take(manager).size(), limit);
      }
    }
  }
}

}  // namespace
