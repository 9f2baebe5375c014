#include <gtest/gtest.h>

#include <string>

#include "GdiTestSupport.h"
#include "standin/PrintDocument.h"

using standin::PrintDocument;

namespace {

// Each sample job opens, and plays at a low resolution with ink where a person expects it; the
// picture is kept beside the test's files for a person to look at.
TEST(SamplesTest, EachSampleJobPlays) {
  const struct {
    const char* file;
    LONG dpi;
    LONG widthMm;
    POINTL ink;  // a device pixel that is not white
  } samples[] = {
      {"cad-roll.pdf", 20, 914, {79, 866}},  // the wall's corner at (100 mm, 300 mm) from the bottom
      {"poster.png", 30, 0, {100, 20}},      // the sky
      {"text-page.txt", 30, 210, {10, 10}},  // the heading's band
  };
  for (const auto& sample : samples) {
    std::string error;
    standin::OpenOptions options;
    auto document = PrintDocument::Open(std::string(JOBINPUT_SAMPLES) + "/" + sample.file, error, options);
    ASSERT_NE(document, nullptr) << error;
    ASSERT_EQ(document->PageCount(), 1u);
    if (sample.widthMm > 0) {
      EXPECT_NEAR(document->PageSizeMicrometres(0).cx, sample.widthMm * 1000, 1);
    }
    const SIZEL size = document->PageSizePixels(0, sample.dpi, sample.dpi);
    gditest::TestSurface surface(BMF_24BPP, size.cx, size.cy);
    surface.Fill(0xFFFFFF);
    ASSERT_TRUE(document->PlayPage(0, standin::PlayTarget{surface.Get(), nullptr, sample.dpi, sample.dpi}, error))
        << error;
    const std::string picture = gditest::SaveSurfaceForInspection(surface.Get(), std::string("sample-") + sample.file);
    EXPECT_NE(standin::ReadPixel(surface.Get(), sample.ink.x, sample.ink.y), 0xFFFFFFu)
        << sample.file << " " << picture;
  }
}

}  // namespace
