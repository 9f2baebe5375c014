/*
 * Checks the path from a picture's bytes to a page: first the arithmetic of size and placement on
 * its own, then whole documents opened from small encoded pictures and one of them played onto a
 * bitmap. The last test feeds cut or altered copies of good pictures and expects no document and a
 * message that names the cause.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "GdiTestSupport.h"
#include "JobInputTestSupport.h"
#include "PictureJobReader.h"
#include "standin/PrintDocument.h"

using standin::PageMatrix;
using standin::PrintDocument;

namespace {

// In the enlarged case the ratios are 3 and 2, so the picture becomes 20 x 20 and the 10 left over
// in width are split into 5 on each side.
TEST(PictureJobReaderTest, FitsThePictureToThePageCentredWithItsAspect) {
  const struct {
    double pictureWidth, pictureHeight, pageWidth, pageHeight;
    PageMatrix placement;
  } cases[] = {
      {100, 50, 200, 200, {200, 0, 0, 100, 0, 50}},  // wide: full width, centred vertically
      {50, 100, 200, 200, {100, 0, 0, 200, 50, 0}},  // tall: full height, centred horizontally
      {10, 10, 30, 20, {20, 0, 0, 20, 5, 0}},        // enlarged
      {400, 300, 40, 30, {40, 0, 0, 30, 0, 0}},      // reduced, same aspect
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureJobReader::Fit(c.pictureWidth, c.pictureHeight, c.pageWidth, c.pageHeight), c.placement)
        << c.pictureWidth << "x" << c.pictureHeight << " on " << c.pageWidth << "x" << c.pageHeight;
  }
  EXPECT_DOUBLE_EQ(PictureJobReader::NaturalSide(300, 300), 72);
  EXPECT_DOUBLE_EQ(PictureJobReader::NaturalSide(150, 0), 72);  // no density: 150 dpi
  EXPECT_DOUBLE_EQ(PictureJobReader::NaturalSide(150, 1), 72);  // a silly one too
}

TEST(PictureJobReaderTest, PngAndJpegBecomeOnePageAtTheirDensityOrFittedToTheGivenPage) {
  const std::string png = jobinputtest::EncodePng(4, 2, jobinputtest::Plain(4, 2, 255, 0, 0), {}, 72);
  const std::string jpeg = jobinputtest::EncodeJpeg(8, 8, jobinputtest::Plain(8, 8, 0, 0, 255), 144);
  std::string error;
  auto fromPng = PrintDocument::FromBytes(png, "", error);
  ASSERT_NE(fromPng, nullptr) << error;
  ASSERT_EQ(fromPng->PageCount(), 1u);
  // The tolerance is for the density, which a PNG stores in whole pixels per metre: 72 dpi becomes
  // 2835, read back as 72.009, so 4 pixels measure about 3.9995 points.
  EXPECT_NEAR(fromPng->PageAt(0).width, 4, 1e-3);
  EXPECT_NEAR(fromPng->PageAt(0).height, 2, 1e-3);
  // At its own size, a print fits it to the paper; fitted to a page given, it is placed.
  EXPECT_TRUE(fromPng->PageAt(0).fitToPaper);

  standin::OpenOptions poster;
  poster.pictureWidth = 100;
  poster.pictureHeight = 200;
  auto fromJpeg = PrintDocument::FromBytes(jpeg, "", error, poster);
  ASSERT_NE(fromJpeg, nullptr) << error;
  EXPECT_FALSE(fromJpeg->PageAt(0).fitToPaper);
  const auto& record = std::get<standin::ImageRecord>(fromJpeg->PageAt(0).records.at(0).drawing);
  // 8 pixels at 144 dpi are 4 points, the ratios to the page are 25 and 50, and the smaller makes
  // 100 x 100 with 50 above and below.
  EXPECT_EQ(record.placement, (PageMatrix{100, 0, 0, 100, 0, 50}));
  ASSERT_EQ(record.image->width, 8);
  // JPEG is lossy, so the blue is compared with some slack.
  EXPECT_LT(record.image->rgb[0], 8);
  EXPECT_GT(record.image->rgb[2], 247);

  gditest::TestSurface surface(BMF_24BPP, 10, 20);
  ASSERT_TRUE(fromJpeg->PlayPage(0, standin::PlayTarget{surface.Get(), nullptr, 7, 7}, error)) << error;
  // Only black is given a letter, so the picture's blue reads as '?'. The picture covers the page
  // from a quarter to three quarters of its height, which leaves row 0 outside and row 10 inside.
  const auto rows = surface.Rows({{0x000000, '.'}});
  EXPECT_EQ(rows[0], "..........");  // above the picture
  EXPECT_EQ(rows[10][5], '?');       // the picture's blue
}

// A PNG whose header declares another size, its checksum made right.
std::string Redeclared(std::string png, std::uint32_t width, std::uint32_t height) {
  // Width and height are the first two fields of the IHDR data, big-endian, at bytes 16 and 20:
  // after the 8-byte signature, the chunk's length and its type.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  // A chunk's checksum covers its type and data but not its length, here 4 + 13 bytes from byte
  // 12, and follows them at byte 29. Without the new value the picture would be refused as damaged
  // before its size was compared with the limits.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

TEST(PictureJobReaderTest, DamagedTruncatedAndHugePicturesEndWithAClearError) {
  const std::string png = jobinputtest::EncodePng(16, 16, jobinputtest::Plain(16, 16, 1, 2, 3));
  const std::string jpeg = jobinputtest::EncodeJpeg(16, 16, jobinputtest::Plain(16, 16, 1, 2, 3));
  std::string hugeJpeg = jpeg;
  // The baseline frame header: marker, 2 bytes of length, 1 of precision, then height and width in
  // 2 bytes each. Setting the high bytes at 5 and 7 turns 16 (0x0010) into 0xFF10.
  const size_t sof = hugeJpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  hugeJpeg[sof + 5] = hugeJpeg[sof + 7] = static_cast<char>(0xFF);  // 65296 x 65296
  standin::OpenOptions small;
  // The 16 x 16 picture has 256 pixels, beyond this limit for the whole document.
  small.maxDocumentImagePixels = 100;
  const struct {
    std::string bytes;
    standin::OpenOptions options;
    const char* error;
  } cases[] = {
      {png.substr(0, png.size() - 20), {}, "damaged PNG picture: "},
      {png.substr(0, 12), {}, "damaged PNG picture: "},
      {jpeg.substr(0, jpeg.size() / 2), {}, "damaged JPEG picture: "},
      {jpeg.substr(0, 3), {}, "damaged JPEG picture: "},
      {Redeclared(png, 200000, 200000), {}, "picture of 200000 x 200000 pixels is larger than the limit"},
      {hugeJpeg, {}, "picture of 65296 x 65296 pixels is larger than the limit"},
      {png, small, "the document's pictures together are larger than the limit of 100 pixels"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(PrintDocument::FromBytes(c.bytes, "", error, c.options), nullptr) << c.error;
    // Only the start is compared, since the decoder's own words may follow.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
