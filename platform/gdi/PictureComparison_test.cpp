/*
 * Pins down when two pictures count as different: the step a channel may move, the fraction of
 * pixels that may change, and the size. It also fixes the wording of the descriptions and the
 * colours of the difference picture.
 */
#include "PictureComparison.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureComparisonTest, CountsPixelsChangedBeyondTheChannelSteps) {
  const PngPicture reference(10, 10, 0x808080);
  // The limit of 16 is inclusive: red 0x90 is 16 above 0x80 and passes, while green 0x91 and blue
  // 0x6F are 17 away, one up and one down, and count.
  const struct {
    std::uint32_t colour;  // of the pixel at 3,4
    bool changed;
  } cases[] = {{0x808080, false}, {0x908080, false}, {0x809180, true}, {0x80806F, true}};
  for (const auto& c : cases) {
    PngPicture actual = reference;
    actual.SetPixel(3, 4, c.colour);
    const PictureComparison comparison(reference, actual, {16, 0});
    EXPECT_EQ(c.changed ? 1u : 0u, comparison.Changed()) << std::hex << c.colour;
    EXPECT_EQ(c.changed, comparison.Differ()) << std::hex << c.colour;
  }
}

TEST(PictureComparisonTest, DiffersOnlyBeyondTheChangedFraction) {
  const PngPicture reference(10, 10);
  PngPicture actual = reference;
  actual.SetPixel(1, 2, 0);
  actual.SetPixel(5, 6, 0);
  // Two of 100 pixels are exactly the fraction 0.02, which is still allowed; at 0.01 only one may
  // change.
  EXPECT_FALSE(PictureComparison(reference, actual, {16, 0.02}).Differ());
  const PictureComparison strict(reference, actual, {16, 0.01});
  EXPECT_TRUE(strict.Differ());
  EXPECT_EQ("2 of 100 pixels changed (at most 1 may), the first at 1,2", strict.Describe());
}

TEST(PictureComparisonTest, MarksChangedPixelsRedOnTheFadedPicture) {
  PngPicture reference(2, 1, 0x000000);
  PngPicture actual = reference;
  actual.SetPixel(1, 0, 0xFFFFFF);
  const PictureComparison comparison(reference, actual);
  const PngPicture& difference = comparison.DifferencePicture();
  // Unchanged black is faded three quarters of the way to white: 255 * 3 / 4 = 191, or 0xBF.
  EXPECT_EQ(0xBFBFBFu, difference.Pixel(0, 0));
  EXPECT_EQ(0xFF0000u, difference.Pixel(1, 0));
}

TEST(PictureComparisonTest, PicturesOfDifferentSizesDiffer) {
  // The reference is passed first, yet the message names the actual picture first.
  const PictureComparison comparison(PngPicture(4, 3), PngPicture(3, 4));
  EXPECT_TRUE(comparison.Differ());
  EXPECT_EQ("the picture is 3 x 4 pixels, its reference 4 x 3", comparison.Describe());
}

}  // namespace
