/*
 * Pins the exact text CZoruEncode writes, so a change of separator, padding or name shows up as a
 * failed comparison. Two tests run Encode on fixed times and ids and compare the whole record; the
 * other two run the static name lookups over tables of ids and flags. The address field differs
 * between runs, so it is worked out from the encoder under test.
 */
#include "common/diagnostics/CZoruEncode.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "ZLogTestSupport.h"

using zlogtest::Widen;

namespace {

// Sixteen upper-case hex digits with leading zeros, the form the record uses for the encoder's
// address.
std::u16string AddressOf(const void* object) {
  char text[32];
  std::snprintf(text, sizeof(text), "%016" PRIXPTR, reinterpret_cast<uintptr_t>(object));
  return Widen(text);
}

// One-digit hours, minutes and seconds are padded with a space, day and month are not, and
// milliseconds get zeros: 42 gives .042. Quotes inside the message go out undoubled.
TEST(CZoruEncodeTest, RecordIsByteExact) {
  const SYSTEMTIME time = zlogtest::Time(2024, 3, 5, 9, 7, 3, 42);
  CZoruEncode encoder;
  std::u16string record;
  encoder.Encode(record, time, 12, 4321, 8765, 3, 0x101, u"pcbNeeded is invalid, \"quoted\"",
                 u"IQXGL2RenderCB::GetInfo", 212);
  EXPECT_EQ(record, u"5/3/2024, 9: 7: 3.042,12," + AddressOf(&encoder) +
                        u",4321,8765,\"CommonRenderExtn\",\"UndrvEntry/Exception\","
                        u"\"pcbNeeded is invalid, \"quoted\"\",\"IQXGL2RenderCB::GetInfo\",\"212\"\r\n");
}

TEST(CZoruEncodeTest, TwoDigitFieldsAndNegativeElapsed) {
  const SYSTEMTIME time = zlogtest::Time(2031, 12, 31, 23, 59, 58, 999);
  CZoruEncode encoder;
  std::u16string record;
  encoder.Encode(record, time, -1, 1, 2, 1, 4, u"", u"", 0);
  EXPECT_EQ(record, u"31/12/2031,23:59:58.999,-1," + AddressOf(&encoder) +
                        u",1,2,\"Presentation\",\"General\",\"\",\"\",\"0\"\r\n");
}

TEST(CZoruEncodeTest, ModuleNames) {
  const struct {
    LONG id;
    std::u16string name;
  } cases[] = {{0, u"FilterUI"},
               {1, u"Presentation"},
               {2, u"UIPlugin"},
               {3, u"CommonRenderExtn"},
               {4, u"QXPrint"},
               {5, u"PSRender"},
               {6, u"XPSRender"},
               {7, u"Unknown_DLL with id = 7"},
               {9, u"Unknown_DLL with id = 9"},
               {-1, u"Unknown_DLL with id = -1"}};
  for (const auto& c : cases) EXPECT_EQ(CZoruEncode::ModuleName(c.id), c.name) << c.id;
}

// The low byte is the level and the bits from 0x100 to 0x2000 are categories, named from the
// lowest up: 0x1800 gives Performance/Bidi.
TEST(CZoruEncodeTest, CategoriesAndLevel) {
  const struct {
    LONG flags;
    std::u16string text;
  } cases[] = {
      {0, u""},
      {1, u"Exception"},
      {2, u"Error"},
      {3, u"Warning"},
      {4, u"General"},
      {5, u"Verbose"},
      {6, u"Unknown_Category"},
      {7, u"Unknown_Category"},
      {255, u"Unknown_Category"},
      {0x100, u"UndrvEntry"},
      {0x1000 + 0x800, u"Performance/Bidi"},
      {0x3F00 + 5, u"UndrvEntry/SQLQueries/MemoryMgt/Performance/Bidi/Reserved/Verbose"},
      {0x200 + 5, u"SQLQueries/Verbose"},
      {0x4000, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(CZoruEncode::CategoriesAndLevel(c.flags), c.text) << c.flags;
}

}  // namespace
