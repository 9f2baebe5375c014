/*
 * Runs the preview capture on small in-memory surfaces and checks the bitmap files it leaves in
 * the temporary folder, byte by byte. Whole pages go through OEMPPStartDoc, OEMPPStartPage and
 * OEMPPSendPage; banded pages go through OEMPPStartDoc and then OEMPPDumpBand until a band is
 * passed as the last. The fixture ties surface, device object and job settings together and sets
 * 600 dpi for the device and 96 for the preview, a scale of 0.16. Job id 7 fixes the file names,
 * so two runs sharing one temporary folder would disturb each other.
 */
#include "commonrenderextn/preview/CProcessDDIEntry.h"

#include <gtest/gtest.h>
#include <printoem.h>

#include <cstring>
#include <string>

#include "GdiTestSupport.h"
#include "common/diagnostics/testing/ZLogTestSupport.h"
#include "commonrenderextn/job/CJobSettings.h"

namespace {

// Copies the bytes because header fields sit at unaligned offsets such as 2 and 10. There is no
// bounds check: offset + 4 must lie within the string, so tests assert the file size first.
DWORD Read32(const std::string& bytes, size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// GetTempPathW returns a path that ends in a backslash, so the name is appended directly.
std::u16string TempFile(const std::u16string& name) {
  WCHAR folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  return std::u16string(folder) + name;
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Page numbers are counted per process; without the reset the expected names would depend on
    // which tests ran before.
    CProcessDDIEntry::ResetCountersForTesting();
    devobj.dwSize = sizeof(devobj);
    devobj.pdevOEM = &settings;
    devobj.pPublicDM = &devmode;
    record = settings.OemPdev();
    record->m_dwJobState = 7;
    record->m_ePdlType = 5;
    record->m_dwDeviceResolution = 600;
    record->m_dwRequestedResolution = 600;
    record->m_dwPreviewResolution = 96;
    surface.Get()->dhpdev = reinterpret_cast<DHPDEV>(&devobj);
  }
  void TearDown() override {
    // The result is ignored because some tests write one file or none. A test that writes a third
    // page must add its name here.
    for (const char16_t* name : {u"[j0007]-[p01].bmp", u"[j0007]-[p02].bmp"}) DeleteFileW(TempFile(name).c_str());
  }

  // The capture keeps a plain pointer to these settings. As a fixture member they outlive it,
  // since each capture is a local of a test body.
  CJobSettings settings{nullptr, nullptr};
  _TOemPdev* record = nullptr;
  DEVMODEW devmode{};
  DEVOBJ devobj{};
  gditest::TestSurface surface{BMF_24BPP, 1200, 300};
};

TEST_F(CaptureTest, PageFileHoldsTheWhitePageAtThePreviewResolution) {
  CProcessDDIEntry capture(&settings);
  ASSERT_TRUE(capture.OEMPPStartDoc(surface.Get(), record, u"doc", 7));
  EXPECT_FLOAT_EQ(capture.GetScreenScale(), 96.0f / 600);
  EXPECT_FLOAT_EQ(capture.GetPreviewScale(), 96.0f / 600);
  ASSERT_TRUE(capture.OEMPPStartPage(surface.Get(), record));
  ASSERT_NE(capture.GetPageSurface(), nullptr);
  EXPECT_EQ(capture.GetPageSurface()->sizlBitmap.cx, 192);
  EXPECT_EQ(capture.GetPageSurface()->sizlBitmap.cy, 48);
  // Read before OEMPPSendPage, which gives the page up and leaves GetPageSurface null.
  const DWORD image = capture.GetPageSurface()->cjBits;
  EXPECT_EQ(image, 192u * 3 * 48);
  ASSERT_TRUE(capture.OEMPPSendPage(record, FALSE));
  EXPECT_EQ(capture.GetPageSurface(), nullptr);

  const std::string bytes = zlogtest::ReadBytes(TempFile(u"[j0007]-[p01].bmp").c_str());
  // 58 is the 14-byte file header, the 40-byte info header and one 4-byte colour entry.
  ASSERT_EQ(bytes.size(), image + 58);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Read32(bytes, 2), image + 58);
  EXPECT_EQ(Read32(bytes, 6), 0u);
  EXPECT_EQ(Read32(bytes, 10), 58u);
  EXPECT_EQ(Read32(bytes, 14), 40u);
  EXPECT_EQ(Read32(bytes, 18), 192u);
  // Positive, so page files store their rows bottom to top, unlike the band files.
  EXPECT_EQ(Read32(bytes, 22), 48u);
  // Two 16-bit fields in one read: the planes in the low half, the bits per pixel in the high
  // half.
  EXPECT_EQ(Read32(bytes, 26), 1u | (24u << 16));
  EXPECT_EQ(Read32(bytes, 34), image);
  EXPECT_EQ(Read32(bytes, 54), 0x00FFFFFFu);
  EXPECT_EQ(bytes.find_first_not_of('\xFF', 58), std::string::npos);
}

TEST_F(CaptureTest, GrayPageHasEqualChannelsAndPageNumbersGoOnAcrossCaptures) {
  {
    // The inner scope destroys the first capture before the second exists, so page number 2 can't
    // come from the object's own state.
    CProcessDDIEntry first(&settings);
    ASSERT_TRUE(first.OEMPPStartDoc(surface.Get(), record, nullptr, 7));
    ASSERT_TRUE(first.OEMPPStartPage(surface.Get(), record));
    ASSERT_TRUE(first.OEMPPSendPage(record, FALSE));
  }
  CProcessDDIEntry second(&settings);
  ASSERT_TRUE(second.OEMPPStartDoc(surface.Get(), record, nullptr, 7));
  ASSERT_TRUE(second.OEMPPStartPage(surface.Get(), record));
  // Red, green and blue in memory, as the engine keeps them.
  BYTE* pixel = static_cast<BYTE*>(second.GetPageSurface()->pvBits);
  pixel[0] = 200;
  pixel[1] = 100;
  pixel[2] = 50;
  ASSERT_TRUE(second.OEMPPSendPage(record, TRUE));
  const std::string bytes = zlogtest::ReadBytes(TempFile(u"[j0007]-[p02].bmp").c_str());
  ASSERT_GT(bytes.size(), 61u);
  // The weights add up to 256 and 128 rounds: 32028 / 256 gives 125. Red and blue taken in the
  // wrong order would give 96, so the three unequal values also check the channel order.
  const BYTE gray = static_cast<BYTE>((151 * 100 + 77 * 200 + 28 * 50 + 128) / 256);
  EXPECT_EQ(static_cast<BYTE>(bytes[58]), gray);
  EXPECT_EQ(static_cast<BYTE>(bytes[59]), gray);
  EXPECT_EQ(static_cast<BYTE>(bytes[60]), gray);
}

TEST_F(CaptureTest, SendPageWithoutAPageIsRefused) {
  CProcessDDIEntry capture(&settings);
  EXPECT_FALSE(capture.OEMPPSendPage(record, FALSE));
  EXPECT_FALSE(capture.OEMPPStartDoc(surface.Get(), nullptr, nullptr, 7));
  record->m_dwPreviewResolution = 0;
  EXPECT_FALSE(capture.OEMPPStartPage(surface.Get(), record));
  EXPECT_EQ(capture.GetPageSurface(), nullptr);
}

TEST_F(CaptureTest, BandsOfAPageAreScaledAndAppendedToOneFile) {
  gditest::TestSurface band(BMF_24BPP, 100, 2400);
  band.Fill(0x102030);
  // The budget equals the band's pixel count, so the whole band is stretched as one strip.
  record->m_dwPreviewPixelBudget = 100 * 2400;
  CProcessDDIEntry capture(&settings);
  ASSERT_TRUE(capture.OEMPPStartDoc(surface.Get(), record, nullptr, 7));
  ASSERT_TRUE(capture.OEMPPDumpBand(band.Get(), record, FALSE, FALSE));
  std::string bytes = zlogtest::ReadBytes(TempFile(u"[j0007]-[p01].bmp").c_str());
  const DWORD image = 48u * 384;  // 16 pixels a row, 384 rows
  ASSERT_EQ(bytes.size(), 54u + image);
  EXPECT_EQ(Read32(bytes, 18), 16u);
  // Rows run top to bottom, so a later band can be added at the end of the file with only header
  // fields to update.
  EXPECT_EQ(static_cast<LONG>(Read32(bytes, 22)), -384);

  // A budget under one row and a budget of a few rows give the same rows.
  record->m_dwPreviewPixelBudget = 0;
  ASSERT_TRUE(capture.OEMPPDumpBand(band.Get(), record, FALSE, FALSE));
  // Strips of at most 50 band rows; 50 rows scale to exactly 8, and 48 such strips give the same
  // 384 rows.
  record->m_dwPreviewPixelBudget = 100 * 50;
  ASSERT_TRUE(capture.OEMPPDumpBand(band.Get(), record, TRUE, FALSE));
  bytes = zlogtest::ReadBytes(TempFile(u"[j0007]-[p01].bmp").c_str());
  ASSERT_EQ(bytes.size(), 54u + 3 * image);
  EXPECT_EQ(Read32(bytes, 2), 54u + 3 * image);
  EXPECT_EQ(Read32(bytes, 10), 54u);
  EXPECT_EQ(static_cast<LONG>(Read32(bytes, 22)), -3 * 384);
  EXPECT_EQ(Read32(bytes, 34), 3 * image);
  // The colour 0x00BBGGRR is kept red first by the engine and blue first in the file.
  EXPECT_EQ(static_cast<BYTE>(bytes[54]), 0x10);
  EXPECT_EQ(static_cast<BYTE>(bytes[55]), 0x20);
  EXPECT_EQ(static_cast<BYTE>(bytes[56]), 0x30);

  // The next band starts the next page's file.
  ASSERT_TRUE(capture.OEMPPDumpBand(band.Get(), record, TRUE, FALSE));
  EXPECT_EQ(zlogtest::ReadBytes(TempFile(u"[j0007]-[p02].bmp").c_str()).size(), 54u + image);
}

TEST_F(CaptureTest, LastBandIsCutAtThePageLength) {
  GDIINFO gdi{};
  gdi.ulVertRes = 6000;
  settings.VInitPDEV(&gdi, nullptr, nullptr, 5);
  // The cut depends on this length: 4800 rows are used up by two bands, so only 1200 of the third
  // band's 2400 belong to the page.
  ASSERT_EQ(settings.GdiInfo().ulVertRes, 6000u);
  record->m_dwDeviceResolution = 600;
  record->m_dwPreviewResolution = 96;
  record->m_dwPreviewPixelBudget = 0;
  gditest::TestSurface band(BMF_24BPP, 100, 2400);
  CProcessDDIEntry capture(&settings);
  ASSERT_TRUE(capture.OEMPPStartDoc(surface.Get(), record, nullptr, 7));
  for (BOOL last : {FALSE, FALSE, TRUE}) ASSERT_TRUE(capture.OEMPPDumpBand(band.Get(), record, last, FALSE));
  const std::string bytes = zlogtest::ReadBytes(TempFile(u"[j0007]-[p01].bmp").c_str());
  // 2400 + 2400 + 1200 rows of the page, each scaled to 96 dpi.
  EXPECT_EQ(static_cast<LONG>(Read32(bytes, 22)), -(384 + 384 + 192));
  EXPECT_EQ(bytes.size(), 54u + 48u * (384 + 384 + 192));
}

// A page whose last band is fewer rows than one preview row (4 rows at 600 dpi, 0.64 of a row at
// 96) adds no row for it and still ends the page: the next page gets its own file.
TEST_F(CaptureTest, ALastBandOfLessThanAPreviewRowStillEndsThePage) {
  GDIINFO gdi{};
  gdi.ulVertRes = 4804;
  settings.VInitPDEV(&gdi, nullptr, nullptr, 5);
  record->m_dwPreviewPixelBudget = 0;
  gditest::TestSurface band(BMF_24BPP, 100, 2400);
  CProcessDDIEntry capture(&settings);
  ASSERT_TRUE(capture.OEMPPStartDoc(surface.Get(), record, nullptr, 7));
  for (int page = 0; page < 2; ++page) {
    // The second round shows that the page really ended: were it still open, these bands would
    // lengthen the first file and the second would be missing.
    for (BOOL last : {FALSE, FALSE, TRUE}) ASSERT_TRUE(capture.OEMPPDumpBand(band.Get(), record, last, FALSE));
  }
  for (const char16_t* name : {u"[j0007]-[p01].bmp", u"[j0007]-[p02].bmp"}) {
    const std::string bytes = zlogtest::ReadBytes(TempFile(name).c_str());
    EXPECT_EQ(static_cast<LONG>(Read32(bytes, 22)), -(384 + 384));
    EXPECT_EQ(bytes.size(), 54u + 48u * (384 + 384));
  }
}

TEST_F(CaptureTest, PreviewScaleAboveOneNeverWritesIntoTheBand) {
  gditest::TestSurface band(BMF_24BPP, 10, 10);
  band.Fill(0x405060);
  // A scale of 4 turns 10 by 10 pixels into 40 by 40, far more bytes than the band's own bitmap
  // holds.
  record->m_dwPreviewResolution = 2400;
  CProcessDDIEntry capture(&settings);
  ASSERT_TRUE(capture.OEMPPStartDoc(surface.Get(), record, nullptr, 7));
  ASSERT_TRUE(capture.OEMPPDumpBand(band.Get(), record, TRUE, TRUE));
  const std::string bytes = zlogtest::ReadBytes(TempFile(u"[j0007]-[p01].bmp").c_str());
  EXPECT_EQ(Read32(bytes, 18), 40u);
  EXPECT_EQ(static_cast<LONG>(Read32(bytes, 22)), -40);
  // The band was dumped as gray, so an unchanged colour in its last pixel shows that the gray
  // conversion also worked on a copy.
  EXPECT_EQ(standin::ReadPixel(band.Get(), 9, 9), 0x405060u);
}

}  // namespace
