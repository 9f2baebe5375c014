// What the print processor makes of the driver's job-data record: how much the page is enlarged or
// reduced across and along, how far it is turned, where a page point lands on the paper, and the
// devmode that asks the driver for the paper printed on.
#include "PrintProcessorPlayback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using unidrv::PrintProcessorPlayback;

struct Fields {
  DWORD scaleMode = 1;
  DWORD percentage = 100;
  DWORD mediaWidth = 0;  // units of 100 micrometres
  DWORD mediaHeight = 0;
  DWORD paperWidth = 215900;  // micrometres
  DWORD paperHeight = 279400;
  DWORD rotationResult = 0;
  DWORD rotationCode = 0;
  DWORD banded = 1;
  DWORD printingOrderSupported = 0;
  DWORD lastPageFirst = 0;
  DWORD previewPass = 0;
};

std::vector<BYTE> Record(const Fields& f) {
  std::vector<BYTE> record(PrintProcessorPlayback::RecordBytes, 0);
  const std::pair<size_t, DWORD> values[] = {{8, f.scaleMode},        {24, f.percentage},
                                             {28, f.mediaWidth},      {32, f.mediaHeight},
                                             {36, f.paperHeight},     {40, f.paperWidth},
                                             {44, f.rotationResult},  {1988, f.banded},
                                             {2020, f.rotationCode},  {64, f.printingOrderSupported},
                                             {1992, f.lastPageFirst}, {868, f.previewPass}};
  for (const auto& [offset, value] : values) std::memcpy(record.data() + offset, &value, sizeof(value));
  return record;
}

DEVMODEW Oriented(short orientation) {
  DEVMODEW devmode{};
  devmode.dmSize = sizeof(DEVMODEW);
  devmode.dmFields = DM_ORIENTATION;
  devmode.dmOrientation = orientation;
  return devmode;
}

// The pages are played last page first when the job asks it and the printer does not turn the
// order itself: it does so only for a job drawn as objects, whose job language names the order.
TEST(PrintProcessorPlaybackTest, ThePagesArePlayedInTheOrderTheJobAsksUnlessThePrinterTurnsIt) {
  const struct {
    DWORD lastPageFirst, printingOrderSupported, banded;
    bool played;
  } rows[] = {{0, 0, 1, false}, {1, 0, 1, true}, {1, 1, 1, true}, {1, 1, 0, false}, {1, 0, 0, true}, {0, 1, 0, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lastPageFirst << row.printingOrderSupported << row.banded);
    const PrintProcessorPlayback playback =
        PrintProcessorPlayback::FromRecord(Record({.banded = row.banded,
                                                   .printingOrderSupported = row.printingOrderSupported,
                                                   .lastPageFirst = row.lastPageFirst}),
                                           nullptr);
    EXPECT_EQ(playback.LastPageFirst(), row.played);
    EXPECT_EQ(playback.PageAt(0, 3), row.played ? 2u : 0u);
    EXPECT_EQ(playback.PageAt(2, 3), row.played ? 0u : 2u);
  }
}

TEST(PrintProcessorPlaybackTest, TheRecordSaysHowThePageIsEnlargedAndTurned) {
  const DEVMODEW portrait = Oriented(DMORIENT_PORTRAIT), landscape = Oriented(DMORIENT_LANDSCAPE);
  // Letter onto A4 (2100 x 2970 hundreds of micrometres).
  const Fields fitA4{.scaleMode = 2, .mediaWidth = 2100, .mediaHeight = 2970};
  // A paper no page has, beyond what a size holds, is not fitted onto.
  const Fields fitFromNoPaper{.scaleMode = 2, .mediaWidth = 2100, .mediaHeight = 2970, .paperWidth = 0xFFFFFFFF};
  // A percentage other than 100 comes first.
  const Fields percent{.scaleMode = 2, .percentage = 125, .mediaWidth = 2100, .mediaHeight = 2970};
  Fields objects = percent;
  objects.banded = 0;
  // One with a preview pass is enlarged or reduced by the driver in its printing pass.
  Fields objectsPreviewed = objects;
  objectsPreviewed.previewPass = 1;
  auto turned = [](DWORD result, DWORD code) {
    Fields f;
    f.rotationResult = result;
    f.rotationCode = code;
    return f;
  };
  // A job drawn as objects is enlarged and turned as the record asks, as a banded one is.
  auto objectsTurned = [&](DWORD code) {
    Fields f = turned(2, code);
    f.percentage = 125;
    f.banded = 0;
    return f;
  };
  const struct {
    const char* name;
    Fields fields;
    const DEVMODEW* devmode;
    double across, along;
    int degrees;
  } cases[] = {
      {"as it is", Fields{}, &portrait, 1, 1, 0},
      {"125 percent", percent, &portrait, 1.25, 1.25, 0},
      {"fit to A4", fitA4, &portrait, 210000.0 / 215900, 297000.0 / 279400, 0},
      {"fit to A4, landscape", fitA4, &landscape, 297000.0 / 279400, 210000.0 / 215900, 0},
      {"fit from a paper no page has", fitFromNoPaper, &portrait, 1, 1, 0},
      {"drawn as objects", objects, &portrait, 1.25, 1.25, 0},
      {"drawn as objects with a preview pass", objectsPreviewed, &portrait, 1, 1, 0},
      {"a half turn by the device", turned(2, 4), &portrait, 1, 1, 180},
      {"a quarter turn by the device", turned(2, 3), &portrait, 1, 1, 90},
      {"three quarters by the device", turned(2, 6), &portrait, 1, 1, 270},
      {"a turn the driver draws", turned(1, 4), &portrait, 1, 1, 0},
      {"drawn as objects, a half turn by the device", objectsTurned(4), &portrait, 1.25, 1.25, 180},
      {"drawn as objects, a quarter turn by the device", objectsTurned(3), &portrait, 1.25, 1.25, 90},
      {"drawn as objects, three quarters by the device", objectsTurned(6), &portrait, 1.25, 1.25, 270},
      {"no turn", turned(2, 0), &portrait, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintProcessorPlayback playback = PrintProcessorPlayback::FromRecord(Record(c.fields), c.devmode);
    EXPECT_DOUBLE_EQ(c.across, playback.Across());
    EXPECT_DOUBLE_EQ(c.along, playback.Along());
    EXPECT_EQ(c.degrees, playback.Degrees());
    EXPECT_EQ(c.across != 1 || c.along != 1, playback.PlaysOnTarget());
    EXPECT_EQ(c.degrees % 180 != 0, playback.TurnsPaper());
  }
  // No answer, or a short one: played as it is.
  EXPECT_FALSE(PrintProcessorPlayback::FromRecord({}, &portrait).PlaysOnTarget());
  EXPECT_EQ(0, PrintProcessorPlayback::FromRecord(std::vector<BYTE>(100, 0xFF), &portrait).Degrees());
}

// A point of the page (device pixels) on a paper of 1000 x 600 pixels as it is fed, enlarged or
// reduced about the paper's corner, or turned: a quarter counter-clockwise puts the page's left
// edge along the paper's bottom, three quarters along its top.
TEST(PrintProcessorPlaybackTest, TheWorldTransformPlacesThePageOnThePaper) {
  const SIZEL paper{1000, 600};
  const struct {
    DWORD code;
    DWORD percentage;
    double x, y;  // where the page point (100, 50) lands
  } cases[] = {
      {0, 100, 100, 50}, {0, 50, 50, 25},  {4, 100, 900, 550}, {4, 50, 950, 575},
      {3, 100, 50, 500}, {3, 50, 25, 550}, {6, 100, 950, 100}, {6, 50, 975, 50},
  };
  for (const auto& c : cases) {
    Fields f;
    f.rotationResult = 2;
    f.rotationCode = c.code;
    f.percentage = c.percentage;
    const XFORM w = PrintProcessorPlayback::FromRecord(Record(f), nullptr).World({paper, {0, 0}, paper, 300, 300});
    EXPECT_DOUBLE_EQ(c.x, 100 * w.eM11 + 50 * w.eM21 + w.eDx) << c.code << " " << c.percentage;
    EXPECT_DOUBLE_EQ(c.y, 100 * w.eM12 + 50 * w.eM22 + w.eDy) << c.code << " " << c.percentage;
  }
}

// A Letter page fitted onto A4 at 300 dpi, whose printable area lies 177 pixels inside each edge:
// reduced alike both ways until it fills the printable width, centred along it, turned as asked.
TEST(PrintProcessorPlaybackTest, AFittedPageFillsThePrintableAreaCentred) {
  const PrintProcessorPlayback::Sheet a4{{2480, 3508}, {177, 177}, {2126, 3154}, 300, 300};
  const double factor = 2126.0 / 2550, top = 177 + (3154 - 3300 * factor) / 2;
  const struct {
    DWORD code;
    double x, y;        // where the page's top left corner (0, 0) lands
    double farX, farY;  // and its bottom right corner (2550, 3300)
  } cases[] = {{0, 177, top, 177 + 2126, top + 3300 * factor}, {4, 177 + 2126, top + 3300 * factor, 177, top}};
  for (const auto& c : cases) {
    Fields f{.scaleMode = 2, .mediaWidth = 2100, .mediaHeight = 2970};
    f.rotationResult = 2;
    f.rotationCode = c.code;
    const XFORM w = PrintProcessorPlayback::FromRecord(Record(f), nullptr).World(a4);
    EXPECT_NEAR(c.x, w.eDx, 0.01) << c.code;
    EXPECT_NEAR(c.y, w.eDy, 0.01) << c.code;
    EXPECT_NEAR(c.farX, 2550 * w.eM11 + 3300 * w.eM21 + w.eDx, 0.01) << c.code;
    EXPECT_NEAR(c.farY, 2550 * w.eM12 + 3300 * w.eM22 + w.eDy, 0.01) << c.code;
  }
}

// The paper printed on is asked for by bit 0 of the flags of the private block that ends the
// devmode, found by its signature; a devmode without the block is left as it is.
TEST(PrintProcessorPlaybackTest, TheTargetDevmodeAsksForThePaperPrintedOn) {
  constexpr size_t kBlock = 4196;
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + kBlock + 8, 0);
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  publicPart->dmSize = sizeof(DEVMODEW);
  publicPart->dmDriverExtra = kBlock + 8;
  BYTE* block = devmode.data() + devmode.size() - kBlock;
  const DWORD signature = 0x51585549, flags = 0x20;
  std::memcpy(block + 4, &signature, 4);
  std::memcpy(block + 100, &flags, 4);
  std::vector<BYTE> expected = devmode;
  expected[expected.size() - kBlock + 100] = 0x21;
  EXPECT_EQ(expected, PrintProcessorPlayback::TargetDevmode(devmode));
  std::vector<BYTE> withoutSignature = devmode;
  std::memset(withoutSignature.data() + withoutSignature.size() - kBlock + 4, 0, 4);
  EXPECT_EQ(withoutSignature, PrintProcessorPlayback::TargetDevmode(withoutSignature));
  const std::vector<BYTE> small(sizeof(DEVMODEW), 0);
  EXPECT_EQ(small, PrintProcessorPlayback::TargetDevmode(small));
}

// The device a quarter-turned page is played on has the paper of the other orientation; the paper
// printed on is asked for only when the page is enlarged or reduced.
TEST(PrintProcessorPlaybackTest, AQuarterTurnPlaysOnTheOtherOrientation) {
  auto playing = [](DWORD code, DWORD percentage, short orientation) {
    Fields f;
    f.rotationResult = 2;
    f.rotationCode = code;
    f.percentage = percentage;
    const DEVMODEW job = Oriented(orientation);
    const std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(&job), reinterpret_cast<const BYTE*>(&job + 1));
    const std::vector<BYTE> played = PrintProcessorPlayback::FromRecord(Record(f), &job).PlayingDevmode(bytes);
    return reinterpret_cast<const DEVMODEW*>(played.data())->dmOrientation;
  };
  EXPECT_EQ(DMORIENT_LANDSCAPE, playing(3, 100, DMORIENT_PORTRAIT));
  EXPECT_EQ(DMORIENT_PORTRAIT, playing(6, 100, DMORIENT_LANDSCAPE));
  EXPECT_EQ(DMORIENT_LANDSCAPE, playing(6, 50, DMORIENT_PORTRAIT));
  EXPECT_EQ(DMORIENT_PORTRAIT, playing(4, 100, DMORIENT_PORTRAIT));
  EXPECT_EQ(DMORIENT_PORTRAIT, playing(0, 50, DMORIENT_PORTRAIT));
}

}  // namespace
