/*
 * Checks the kept font bytes directly and through a font made from them. Each test writes its own
 * files into the test folder and rewrites them between requests, so the order of writing and
 * asking is what is being tested.
 */
#include "FontFileBytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "standin/GdiEngine.h"
#include "winddi.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Written(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

std::string AsText(const FontFileBytes::Bytes& bytes) { return std::string(bytes->begin(), bytes->end()); }

TEST(FontFileBytesTest, AFileIsReadOnceAndAgainWhenItChanges) {
  const std::string path = Written("kept-font.bin", "first bytes");
  const FontFileBytes::Bytes first = FontFileBytes::Of(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AsText(first), "first bytes");
  // Compares the shared pointers, not the contents: the second request must answer the very same
  // buffer.
  EXPECT_EQ(FontFileBytes::Of(path), first);

  // The length grows from 11 to 24 bytes, so the change is noticed even if both writes get the
  // same time stamp.
  Written("kept-font.bin", "the second, longer bytes");
  const FontFileBytes::Bytes second = FontFileBytes::Of(path);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(AsText(second), "the second, longer bytes");
  // Whoever still holds the first bytes keeps them as they were.
  EXPECT_EQ(AsText(first), "first bytes");
}

TEST(FontFileBytesTest, WhatIsNoFileOrTooLargeGetsNoBytes) {
  // One byte over the limit, the smallest size refused for being too large.
  const std::string large(FontFileBytes::kLargestFileBytes + 1, 'x');
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"no path", ""},
      {"missing", ::testing::TempDir() + "no-such-font.ttf"},
      {"a folder", ::testing::TempDir()},
      {"empty", Written("empty-font.bin", "")},
      {"larger than one file may be", Written("large-font.bin", large)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FontFileBytes::Of(c.path), nullptr);
  }
}

// A font keeps the bytes its face reads: the file changed under it, its glyphs still load, and a
// font made afterwards reads the new file.
TEST(FontFileBytesTest, AFontOutlivesChangesToItsFile) {
  const std::string path = Written("changing-font.ttf", ReadAll(standin::DefaultFontFile()));
  FONTOBJ* font = standin::CreateFontObj(path.c_str(), 12, 0, 600);
  ASSERT_NE(font, nullptr);
  Written("changing-font.ttf", "not a font any more");
  HGLYPH hg = 36;
  PVOID pv = nullptr;
  for (ULONG mode : {FO_GLYPHBITS, FO_PATHOBJ}) EXPECT_EQ(FONTOBJ_cGetGlyphs(font, mode, 1, &hg, &pv), 1u) << mode;
  standin::DeleteFontObj(font);
  // The same path now yields text that is no font, so creation fails; success would mean the
  // earlier bytes were served again.
  EXPECT_EQ(standin::CreateFontObj(path.c_str(), 12, 0, 600), nullptr);
}

}  // namespace
