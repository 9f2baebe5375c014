#include "commonrenderextn/rtl/ClassicRowEncoders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "engine/raster/RasterPaths.h"

namespace {

using langtest::Bytes;
using langtest::Visible;

std::string Encode(int method, const std::string& row, const std::string& seed = std::string()) {
  const DWORD n = static_cast<DWORD>(row.size());
  std::vector<BYTE> out(n + 1);
  const BYTE* r = reinterpret_cast<const BYTE*>(row.data());
  DWORD size = 0;
  switch (method) {
    case 1:
      size = rtlrow::EncodeRunLength(r, n, out.data());
      break;
    case 2:
      size = rtlrow::EncodePackedRuns(r, n, out.data());
      break;
    default:
      size = rtlrow::EncodeDeltaRow(r, reinterpret_cast<const BYTE*>(seed.data()), n, out.data());
      break;
  }
  if (size > n) return "too long";
  return std::string(reinterpret_cast<const char*>(out.data()), size);
}

TEST(ClassicRowEncoders, EachMethodByItsCases) {
  const std::string zeros40(40, '\0');
  std::string spread = zeros40;
  spread[2] = 9;
  spread[35] = 7;
  std::string farChange(300, '\0');
  farChange[286] = 5;
  const std::string nine(9, '\x11');
  const struct {
    const char* name;
    int method;
    std::string row;
    std::string seed;
    std::string expected;
  } cases[] = {
      {"256 equal bytes", 1, std::string(256, '\x42'), "", Bytes({0xFF, 0x42})},
      {"257 equal bytes", 1, std::string(257, '\x42'), "", Bytes({0xFF, 0x42, 0x00, 0x42})},
      {"mixed runs", 1, "\x01\x01\x01\x02\x02\x02\x02\x02", "", Bytes({0x02, 0x01, 0x04, 0x02})},
      {"no runs", 1, "\x01\x02\x03\x04", "", "too long"},
      {"run then literal", 2, "\x01\x01\x01\x01\x01\x01\x02\x03\x04\x05\x06\x07\x08", "",
       Bytes({0xFB, 0x01, 0x06, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08})},
      {"output as long as the row", 2, "\x01\x01\x01\x02\x03\x04\x05\x06\x07\x08", "", "too long"},
      {"a literal keeps pairs and ends before three equal", 2, "\x05\x06\x06\x07\x08\x08\x08\x08\x08\x08\x08\x08", "",
       Bytes({0x03, 0x05, 0x06, 0x06, 0x07, 0xF9, 0x08})},
      {"130 equal bytes", 2, std::string(130, '\x07'), "", Bytes({0x81, 0x07, 0xFF, 0x07})},
      {"trailing zeros are left out", 2, std::string("\x05\x05\x05\x05", 4) + std::string(20, '\0'), "",
       Bytes({0xFD, 0x05})},
      {"an empty row", 2, std::string(20, '\0'), "", ""},
      {"two groups", 3, spread, zeros40, Bytes({0x02, 0x09, 0x1F, 0x01, 0x07})},
      {"an offset of 31 and more", 3, farChange, std::string(300, '\0'), Bytes({0x1F, 0xFF, 0x00, 0x05})},
      {"nine bytes are two groups", 3, nine + std::string(7, '\0'), std::string(16, '\0'),
       Bytes({0xE0, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x00, 0x11})},
      {"an unchanged row", 3, "\x01\x02\x03\x04", "\x01\x02\x03\x04", ""},
      {"every byte changed", 3, "\x01\x02\x03\x04", std::string(4, '\0'), "too long"},
  };
  for (const auto& c : cases) EXPECT_EQ(Visible(c.expected), Visible(Encode(c.method, c.row, c.seed))) << c.name;
}

// Method 2 over rows of literal stretches with equal pairs and triples at every place, and long
// runs: the output reads back as the row, each run goes as far as its byte does (in pieces of up
// to 128), and each literal ends at 128 bytes, at the row's end or where three equal bytes start,
// and has none starting inside it.
TEST(ClassicRowEncoders, PackedRunsReadBackWithLiteralsEndingWhereTheyMust) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 400; ++trial) {
    std::string row(std::string(200, '\x33'));
    const size_t literal = 1 + random() % 300;
    for (size_t k = 0; k < literal; ++k) {
      row += static_cast<char>(random() % 4 == 0 ? row.back() : static_cast<char>(random()));
    }
    row += std::string(130 + random() % 10, '\x44') + std::string(random() % 3, '\0');
    const std::string out = Encode(2, row);
    ASSERT_NE(out, "too long") << trial;
    size_t end = row.size();
    while (end > 0 && row[end - 1] == 0) --end;
    std::string back;
    const auto tripleAt = [&](size_t p) { return p + 2 < end && row[p] == row[p + 1] && row[p] == row[p + 2]; };
    for (size_t at = 0; at < out.size();) {
      const int command = static_cast<signed char>(out[at]);
      const size_t start = back.size();
      if (command < 0) {
        const size_t copies = static_cast<size_t>(1 - command);
        back.append(copies, out[at + 1]);
        at += 2;
        const size_t next = back.size();
        ASSERT_TRUE(copies == 128 || next >= end || row[next] != row[next - 1]) << trial << " run at " << start;
        continue;
      }
      ASSERT_FALSE(start + 1 < end && row[start] == row[start + 1]) << trial << " literal at " << start;
      const size_t count = static_cast<size_t>(command) + 1;
      back.append(out, at + 1, count);
      at += 1 + count;
      const size_t stop = back.size();
      ASSERT_TRUE(count == 128 || stop >= end || tripleAt(stop)) << trial << " literal at " << start;
      for (size_t p = start; p < stop; ++p) ASSERT_FALSE(tripleAt(p)) << trial << " at " << p;
    }
    EXPECT_EQ(Visible(back), Visible(row.substr(0, end))) << trial;
  }
}

// The wide scans give the per-byte code's bytes exactly, in every method, over rows built of runs
// whose lengths sit at and around each lane width and each count limit of the methods (8 and 31
// for method 3, 128 for method 2, 256 for method 1, 255 offset steps), placed at random starts,
// and over rows of random bytes, of every length from 0 to a few thousand.
TEST(ClassicRowEncoders, WideScansGiveTheReferenceBytes) {
  const size_t runLengths[] = {1,  2,  3,  4,   7,   8,   9,   15,  16,  17,  30,  31,  32,  33,  63,
                               64, 65, 66, 127, 128, 129, 130, 254, 255, 256, 257, 258, 286, 287, 600};
  std::mt19937 random(11);
  const auto pick = [&](size_t limit) { return static_cast<size_t>(random() % limit); };
  for (int trial = 0; trial < 3000; ++trial) {
    const size_t length = trial < 400 ? static_cast<size_t>(trial) : pick(4000);
    std::string row;
    const bool runs = trial % 3 != 0;
    while (row.size() < length) {
      const size_t run = runs ? runLengths[pick(std::size(runLengths))] : 1;
      row.append(std::min(run, length - row.size()), static_cast<char>(pick(4) == 0 ? 0 : random()));
    }
    if (trial % 5 == 0) row.append(pick(40), '\0');
    // The seed: the row with a few stretches changed, or an unrelated row.
    std::string seed = row;
    for (size_t k = 0; k < seed.size(); k += 1 + pick(700)) {
      const size_t stretch = std::min(runLengths[pick(std::size(runLengths))], seed.size() - k);
      for (size_t m = 0; m < stretch; ++m) seed[k + m] = static_cast<char>(seed[k + m] + 1 + pick(250));
    }
    if (trial % 7 == 0) std::shuffle(seed.begin(), seed.end(), random);
    for (int method = 1; method <= 3; ++method) {
      std::string reference;
      {
        rasterpaths::ScopedPath path(rasterpaths::Path::kReference);
        reference = Encode(method, row, seed);
      }
      ASSERT_EQ(Visible(reference), Visible(Encode(method, row, seed))) << "trial " << trial << " method " << method;
    }
  }
}

}  // namespace
