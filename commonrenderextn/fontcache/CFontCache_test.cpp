/*
 * Replays look-ups against one cache, where each answer depends on those before it, and checks the
 * log entries they leave.
 */
#include "commonrenderextn/fontcache/CFontCache.h"

#include <gtest/gtest.h>

#include "common/diagnostics/testing/ZLogTestSupport.h"

namespace {

struct Lookup {
  WCHAR code;
  ULONG font;
  DWORD answer;
  DWORD softFont;
};

// Font 52 evicts font 5 from bucket 5, so the last two look-ups get NO_FONT and NO_CHAR again
// although both characters had been recorded.
TEST(FontCacheTest, AnswersEachLookupOfASequence) {
  // Font 5, code 0x0041: bucket (5 ^ 0) % 47 = 5. Font 52 lands in the same bucket ((52 ^ 0) % 47).
  // Code 0x0141 of font 5: bucket (5 ^ 1) % 47 = 4.
  const Lookup sequence[] = {
      {0x0041, 5, CFontCache::NO_FONT, 5}, {0x0041, 5, CFontCache::HIT, 5},     {0x0042, 5, CFontCache::NO_CHAR, 5},
      {0x0042, 5, CFontCache::HIT, 5},     {0x0141, 5, CFontCache::NO_FONT, 4}, {0x0041, 52, CFontCache::NO_FONT, 5},
      {0x0041, 5, CFontCache::NO_FONT, 5}, {0x0042, 5, CFontCache::NO_CHAR, 5},
  };
  CFontCache cache;
  for (const Lookup& lookup : sequence) {
    // 99 lies outside the bucket range 0 to 46, so an output left unwritten fails the comparison.
    DWORD softFont = 99;
    EXPECT_EQ(cache.DoesItHit(lookup.code, lookup.font, &softFont), lookup.answer)
        << int{lookup.code} << " " << lookup.font;
    EXPECT_EQ(softFont, lookup.softFont);
  }
}

TEST(FontCacheTest, LogsWhatItAnswers) {
  CFontCache cache;
  zlogtest::TakeProcessLog();
  DWORD softFont = 0;
  cache.DoesItHit(0x0041, 7, &softFont);
  cache.DoesItHit(0x0041, 7, &softFont);
  cache.DoesItHit(0x0043, 7, &softFont);
  const auto log = zlogtest::TakeProcessLog();
  // Each of these look-ups logs its answer and then the soft font number, which puts the answers
  // at even indexes.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].message, u"NO_FONT assigning fontID");
  EXPECT_EQ(log[1].message, u"returning fontID=7");
  EXPECT_EQ(log[2].message, u"HIT\t");
  EXPECT_EQ(log[4].message, u"NO_CHAR");
  EXPECT_EQ(log[5].classAndMethod, u"CFontCache::DoesItHit");
}

}  // namespace
