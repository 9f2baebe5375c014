#include "tools/rescomp/DrawnPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace rescomp {
namespace {

// Where each services picture shows what makes it recognisable, at 48 x 48 pixels.
TEST(DrawnPictureTest, EachPictureShowsItsShapesInTheirColours) {
  struct Spot {
    int x, y;
    uint32_t rgb;
    const char* what;
  };
  const struct {
    const char* name;
    std::vector<Spot> spots;
  } pictures[] = {
      {"support",
       {{0, 0, DrawnPicture::kFace, "the face colour around the disc"},
        {24, 4, 0x1E64C8, "the blue disc"},
        {24, 35, 0xFFFFFF, "the question mark's dot"},
        {24, 27, 0xFFFFFF, "its stem"},
        {24, 11, 0xFFFFFF, "the top of its hook"},
        {24, 17, 0x1E64C8, "the hook's inside"}}},
      {"supplies",
       {{9, 32, 0x00A0E0, "the cyan drop"},
        {24, 32, 0xE0007A, "the magenta drop"},
        {38, 32, 0xF0C800, "the yellow drop"},
        {24, 2, DrawnPicture::kFace, "the face colour above the drops"}}},
      {"status",
       {{24, 12, 0xFFFFFF, "the sheet in the printer"},
        {8, 24, 0x6E7378, "the printer's body"},
        {39, 23, 0x4CD964, "its light"},
        {36, 30, 0x2EA043, "the tick's disc"}}},
      {"media",
       {{20, 32, 0xFFFFFF, "the unrolled sheet"},
        {20, 15, 0xE6E7E8, "the roll"},
        {37, 15, 0x33373B, "the roll's core"}}},
      {"calibration",
       {{10, 10, 0x00A0E0, "the cyan patch"},
        {24, 24, 0x20A040, "the green patch"},
        {37, 37, 0x101010, "the black patch"},
        {1, 1, DrawnPicture::kFace, "the face colour around the chart"}}},
  };
  for (const auto& picture : pictures) {
    EXPECT_TRUE(DrawnPicture::Known(picture.name));
    const DrawnPicture drawn(48, 48, picture.name);
    for (const Spot& spot : picture.spots) {
      EXPECT_EQ(drawn.Pixel(spot.x, spot.y), spot.rgb) << picture.name << ": " << spot.what;
    }
  }
  EXPECT_FALSE(DrawnPicture::Known("sunset"));
}

// The grey balance pads' parts at their sizes, on white: the disc shows at each direction the cast
// a point there gives (white at the centre, the full colour at the rim), the ring its grey rim,
// the knob a dark ring.
TEST(DrawnPictureTest, ThePadPartsShowTheCastOfEachPointTheirRimAndTheKnob) {
  const DrawnPicture disc(101, 101, "colourdisc");
  EXPECT_EQ(disc.Pixel(50, 50), 0xFFFFFFu);
  EXPECT_EQ(disc.Pixel(0, 0), 0xFFFFFFu);
  const auto channel = [](uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
  const struct {
    double angle;
    int red, green, blue;  // 255 full, 0 low
    const char* cast;
  } rims[] = {{40, 255, 0, 0, "red"},     {90, 255, 255, 0, "yellow"}, {140, 0, 255, 0, "green"},
              {220, 0, 255, 255, "cyan"}, {270, 0, 0, 255, "blue"},    {320, 255, 0, 255, "magenta"}};
  for (const auto& rim : rims) {
    // A pixel just inside the rim in that direction, 45 of the pad's 50 from the centre.
    const double radians = rim.angle * 3.14159265358979323846 / 180;
    const uint32_t rgb = disc.Pixel(50 + static_cast<int>(std::lround(45 * std::cos(radians))),
                                    50 - static_cast<int>(std::lround(45 * std::sin(radians))));
    for (const auto& [shift, full] : {std::pair{16, rim.red}, {8, rim.green}, {0, rim.blue}}) {
      EXPECT_NEAR(channel(rgb, shift), full, 40) << rim.cast << " " << std::hex << rgb;
    }
  }
  const DrawnPicture ring(107, 107, "ring");
  EXPECT_EQ(ring.Pixel(53, 0), 0x6E7378u);
  EXPECT_EQ(ring.Pixel(53, 53), 0xFFFFFFu);
  EXPECT_EQ(ring.Pixel(0, 0), 0xFFFFFFu);
  const DrawnPicture knob(11, 11, "knob");
  EXPECT_EQ(knob.Pixel(5, 5), 0xFFFFFFu);
  EXPECT_EQ(knob.Pixel(5, 1), 0x000000u);
  EXPECT_EQ(knob.Pixel(0, 0), 0xFFFFFFu);
}

// The About dialog's logo at its size, 56 x 56: the printer and its print of the three inks on a
// blue disc, on white that the dialog leaves transparent.
TEST(DrawnPictureTest, TheLogoShowsAPrinterAndItsPrintOnWhite) {
  const DrawnPicture logo(56, 56, "logo");
  EXPECT_TRUE(DrawnPicture::Known("logo"));
  EXPECT_EQ(logo.Pixel(0, 0), 0xFFFFFFu) << "the white corner";
  EXPECT_EQ(logo.Pixel(28, 6), 0x1E64C8u) << "the blue disc";
  EXPECT_EQ(logo.Pixel(28, 20), 0xFFFFFFu) << "the printer";
  EXPECT_EQ(logo.Pixel(19, 35), 0x00A0E0u) << "the cyan stripe";
  EXPECT_EQ(logo.Pixel(28, 35), 0xE0007Au) << "the magenta stripe";
  EXPECT_EQ(logo.Pixel(36, 35), 0xF0C800u) << "the yellow stripe";
}

// The previews' photograph at its size, 160 x 120: the things a person recognises in it, in their
// colours, and a sky that lightens towards the horizon.
TEST(DrawnPictureTest, ThePhotographShowsItsLandscape) {
  const DrawnPicture photograph(160, 120, "photograph");
  const struct {
    int x, y;
    uint32_t rgb;
    const char* what;
  } spots[] = {{128, 24, 0xFFD23C, "the sun"},
               {28, 62, 0x1C4420, "the tree's crown"},
               {92, 69, 0xB4281E, "the house's roof"},
               {115, 103, 0x3A7CC0, "the lake"}};
  for (const auto& spot : spots) EXPECT_EQ(photograph.Pixel(spot.x, spot.y), spot.rgb) << spot.what;
  const auto blue = [](uint32_t rgb) { return static_cast<int>(rgb & 0xFF); };
  const auto red = [](uint32_t rgb) { return static_cast<int>(rgb >> 16); };
  EXPECT_GT(blue(photograph.Pixel(80, 1)), red(photograph.Pixel(80, 1)) + 100) << "a blue sky";
  EXPECT_GT(red(photograph.Pixel(80, 40)), red(photograph.Pixel(80, 1)) + 50) << "lighter lower down";
}

TEST(DrawnPictureTest, EdgesAreSmoothedBetweenTheShapeAndTheFace) {
  const DrawnPicture picture(48, 48, "support");
  // Along a row where the disc's edge falls inside a pixel, from the face colour into the disc:
  // that pixel is neither.
  EXPECT_EQ(picture.Pixel(5, 10), DrawnPicture::kFace);
  const uint32_t edge = picture.Pixel(6, 10);
  EXPECT_NE(edge, DrawnPicture::kFace);
  EXPECT_NE(edge, 0x1E64C8u);
  EXPECT_EQ(picture.Pixel(8, 10), 0x1E64C8u);
}

TEST(DrawnPictureTest, TheBitmapIsAPacked24BitDibWithItsRowsBottomUpAndPadded) {
  const DrawnPicture picture(3, 2, "calibration");
  const std::vector<uint8_t> bytes = picture.Bitmap(24);
  // Three pixels of three bytes take 12 with their padding; two rows.
  const uint8_t header[40] = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                              24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
  ASSERT_EQ(bytes.size(), 40u + 24u);
  EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof(header)), 0);
  for (int row = 0; row < 2; ++row) {
    const int y = 1 - row;  // the bottom row first
    for (int x = 0; x < 3; ++x) {
      const uint32_t rgb = picture.Pixel(x, y);
      const size_t at = 40 + static_cast<size_t>(row) * 12 + static_cast<size_t>(x) * 3;
      EXPECT_EQ(bytes[at], static_cast<uint8_t>(rgb));
      EXPECT_EQ(bytes[at + 1], static_cast<uint8_t>(rgb >> 8));
      EXPECT_EQ(bytes[at + 2], static_cast<uint8_t>(rgb >> 16));
    }
    for (size_t pad = 9; pad < 12; ++pad) EXPECT_EQ(bytes[40 + static_cast<size_t>(row) * 12 + pad], 0);
  }
}

// At 8 bits per pixel the picture is its greys: a table of the 256 greys, darkest first, and each
// pixel the index of its colour's luma (0.299 red + 0.587 green + 0.114 blue), rows bottom-up.
TEST(DrawnPictureTest, TheGreyBitmapIsAn8BitDibOfTheGreysTable) {
  const DrawnPicture picture(3, 2, "calibration");
  const std::vector<uint8_t> bytes = picture.Bitmap(8);
  // Three pixels of one byte take 4 with their padding; two rows; the table takes 1024 bytes.
  const uint8_t header[40] = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0,
                              8,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(bytes.size(), 40u + 1024u + 8u);
  EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof(header)), 0);
  for (size_t level = 0; level < 256; ++level) {
    const uint8_t entry[4] = {static_cast<uint8_t>(level), static_cast<uint8_t>(level), static_cast<uint8_t>(level), 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 40 + level * 4, entry, 4), 0) << level;
  }
  const auto luma = [](uint32_t rgb) {
    return static_cast<uint8_t>((299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF) + 500) / 1000);
  };
  for (int row = 0; row < 2; ++row) {
    const size_t start = 40 + 1024 + static_cast<size_t>(row) * 4;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bytes[start + static_cast<size_t>(x)], luma(picture.Pixel(x, 1 - row)));
    EXPECT_EQ(bytes[start + 3], 0);
  }
  // The photograph's red roof is a dark grey.
  EXPECT_EQ(DrawnPicture::Grey(0xB4281E), 81);
}

}  // namespace
}  // namespace rescomp
