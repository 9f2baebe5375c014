/*
 * Drives the PCL3GUI output device with pages a few pixels wide and checks the bytes that reach a
 * recording sink. A test adjusts the fake job, builds the device from it, starts a page, sends
 * bands drawn by a real frame-buffer device, ends the page and takes the stream. Some tests
 * compare the stream with exact commands, others decode it back into rows and compare pixels.
 * Taking the stream or the process log empties it, so a check sees just what came since the last
 * take.
 */
#include "commonrenderextn/guidevice/CGUIVirtualDevice.h"

#include <gtest/gtest.h>
#include <winddi.h>

#include <cstring>
#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "RasterReadBackTestSupport.h"
#include "ZLogTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/device/CDrvClipping.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/device/RasterPart.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "commonrenderextn/source/CGraphEngine.h"

namespace {

using langtest::Bytes;
using langtest::Esc;
using langtest::Visible;

constexpr DWORD kRed = 0x0000FF;  // 0x00BBGGRR
constexpr DWORD kBlue = 0xFF0000;

// Twelve bytes follow the command, as its count says. The resolution stands there twice, high byte
// first: 300 gives 0x01 0x2C both times.
std::string Configuration(int resolution, int method) {
  return Esc("*g12W") + Bytes({0x06, 0x1F, 0x00, 0x01, resolution >> 8, resolution & 0xFF, resolution >> 8,
                               resolution & 0xFF, method, 0x01, 0x20, 0x01});
}

// The search resumes one character after a match, so overlapping matches would count too.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class GUIVirtualDeviceTest : public ::testing::Test {
 protected:
  // A page of 4 by 4 pixels in method 10. A test that needs the block to close with a certain band
  // sets the band count itself.
  void SetUp() override {
    job.pageWidth = 4;
    job.pageHeight = 4;
    job.pdev->m_dwPageCount = 1;
    job.pdev->m_eRasterCompression = 0x0A;
    job.pdev->m_bSleekMode = 1;
  }

  // Builds the device on the job as it stands, as the job processor does at StartDoc.
  CGUIVirtualDevice& Device() {
    // Replaces the device of an earlier call, so the cases of a loop start with fresh counters; a
    // reference kept from that earlier call is dead from here on.
    device = std::make_unique<CGUIVirtualDevice>(static_cast<ILanguageJob*>(&job));
    device->SetDataDump(&sink.dump);
    return *device;
  }

  // One band of the page drawn in one colour by the frame-buffer device and sent on to the device,
  // whose band is the frame buffer's enlarged by the job's scale factor.
  void Band(const RECTL& rect, DWORD colour) {
    frameBuffer.SetBandRect(rect);
    BYTE* bits = frameBuffer.GetBandBits();
    for (LONG y = 0; y < rect.bottom - rect.top; ++y)
      for (LONG x = 0; x < rect.right - rect.left; ++x) {
        // Rows are stepped by the stride, which may be longer than 3 bytes a pixel. The colour's
        // low byte goes first, so kRed is stored as FF 00 00, red first.
        BYTE* pixel = bits + y * frameBuffer.GetStride() + 3 * x;
        pixel[0] = BYTE(colour), pixel[1] = BYTE(colour >> 8), pixel[2] = BYTE(colour >> 16);
      }
    // With a factor of 2, a frame-buffer band of 4 by 2 pixels is a device band of 8 by 4.
    const LONG f = job.scaleFactor;
    device->SetBandRect(RECTL{f * rect.left, f * rect.top, f * rect.right, f * rect.bottom});
    // A failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(frameBuffer.SendBand(device.get(), nullptr));
  }

  // The device borrows the job and the sink, so both are declared before it and are destroyed
  // after it.
  langtest::FakeJob job;
  langtest::RecordingSink sink;
  std::unique_ptr<CGUIVirtualDevice> device;
  CFrameBufferVirtualDevice frameBuffer{nullptr, _TDriverRasterFormat::k24BppRGB};
};

// A page of two bands of two red rows: one raster block across both bands, ended after the second.
TEST_F(GUIVirtualDeviceTest, AGoldenPageOfTwoBands) {
  // The four rows are alike, so the first carries data and the other three are empty transfers.
  // The first row of the second band is one of these: the comparison with the row above goes on
  // across bands.
  job.pdev->m_dwPageBandCount = 2;
  CGUIVirtualDevice& gui = Device();
  ASSERT_TRUE(gui.StartPage(1));
  Band(RECTL{0, 0, 4, 2}, kRed);
  Band(RECTL{0, 2, 4, 4}, kRed);
  ASSERT_TRUE(gui.EndPage(1, FALSE, FALSE));
  EXPECT_EQ(
      Visible(Esc("&u300D") + Esc("*r4S") + Configuration(300, 0x0A) + Esc("*r1A") + Esc("*b4W") +
              Bytes({0x82, 0x7F, 0x80, 0x00}) + Esc("*b0W") + Esc("*b0W") + Esc("*b0W") + "0Y" + Esc("*rC") + "\x0C"),
      Visible(sink.Take()));
  EXPECT_TRUE(gui.IsRasterBlockClosed());
  // The counter went from 1 to 2, matched the band count, was set to 0 and stepped to 1 again,
  // ready for another page.
  EXPECT_EQ(1, gui.GetBandCounter());
}

TEST_F(GUIVirtualDeviceTest, ThreeBandsMakeOneRasterBlockPerPage) {
  job.pageHeight = 6;
  job.pdev->m_dwPageBandCount = 3;
  CGUIVirtualDevice& gui = Device();
  // The second page proves that closing the block resets the counter: a stale count would move the
  // block's end to another band.
  for (int page = 0; page < 2; ++page) {
    ASSERT_TRUE(gui.StartPage(page + 1));
    std::vector<std::string> afterBand;
    for (LONG band = 0; band < 3; ++band) {
      Band(RECTL{0, 2 * band, 4, 2 * band + 2}, kRed);
      afterBand.push_back(sink.Take());
    }
    EXPECT_EQ(1u, Count(afterBand[0], Esc("*r1A"))) << page;
    EXPECT_EQ(0u, Count(afterBand[1] + afterBand[2], Esc("*r1A"))) << page;
    EXPECT_EQ(0u, Count(afterBand[0] + afterBand[1], "0Y" + Esc("*rC"))) << page;
    // The block's end is 6 bytes long: two characters, the escape and three more.
    EXPECT_EQ("0Y" + Esc("*rC"), afterBand[2].substr(afterBand[2].size() - 6)) << page;
    ASSERT_TRUE(gui.EndPage(1, FALSE, FALSE));
    // The third band already closed the block, so the form feed is all that is left to write.
    EXPECT_EQ("\x0C", sink.Take());
  }
}

// The device overrides none of the vector calls, so these results are the base device's. The last
// check matters most: not one byte may reach the printer's stream.
TEST_F(GUIVirtualDeviceTest, VectorDrawingIsRefusedOrIgnored) {
  CGUIVirtualDevice& gui = Device();
  EXPECT_EQ(VDCAPS_RASTER | VDCAPS_COLOR, gui.GetCaps());
  _TFillDescription fill;
  _TStrokeDescription stroke;
  const RECTL rect{0, 0, 2, 2};
  const POINTL point{16, 16};
  EXPECT_EQ(1, gui.StartFillRects(&fill, 1, &rect));
  EXPECT_EQ(1, gui.StartFillPath(&fill, &rect, 1, &point));
  EXPECT_EQ(1, gui.DrawDownloadedChar(65, point));
  EXPECT_EQ(0, gui.StartStrokePath(&stroke, &rect, 1, &point));
  EXPECT_EQ(0, gui.StartStrokeAndFillPath(&stroke, &fill, &rect, 1, &point));
  EXPECT_EQ(0, gui.EndFillRects());
  EXPECT_EQ(0, gui.EndStrokePath());
  EXPECT_EQ(0, gui.EndFillPath());
  EXPECT_EQ(0, gui.EndStrokeAndFillPath());
  EXPECT_EQ(0, gui.Reserved(1, 2, 3));
  _TRasterFormatQuery query;
  // A nonzero start value shows that the query really clears the field.
  query.bFormat = 7;
  gui.QueryRasterFormat(&query);
  EXPECT_EQ(0, query.bFormat);
  EXPECT_EQ("", sink.Take());
}

// A job's rotation code and mirror setting, with the angle and mirror flags StartRaster must
// answer. Code 3 is the 90 degree turn, the one case where mirroring moves to Y; code 4, 180
// degrees, keeps it on X.
struct SettleCase {
  DWORD rotation;
  BOOL mirror;
  DWORD angle, mirrorX, mirrorY;
};

TEST_F(GUIVirtualDeviceTest, StartRasterAsksForRgbRowsUncachedAndMirroredAsThePageTurns) {
  for (const SettleCase& c :
       {SettleCase{0, FALSE, 0, 0, 0}, SettleCase{0, TRUE, 0, 1, 0}, SettleCase{3, TRUE, 90, 0, 1},
        SettleCase{3, FALSE, 90, 0, 0}, SettleCase{4, TRUE, 180, 1, 0}}) {
    job.rotation = c.rotation;
    job.pdev->m_bMirror = c.mirror;
    CGUIVirtualDevice& gui = Device();
    _TRasterDescription raster;
    // The mask, cache and format fields start with values the device must overwrite, so a field it
    // left alone would fail the checks below.
    raster.dwMask = 1;
    raster.dwCache = 1;
    raster.bFormat = _TDriverRasterFormat::k8Bpp;
    gui.StartRaster(&raster);
    EXPECT_EQ(0u, raster.dwMask);
    EXPECT_EQ(0u, raster.dwCache);
    EXPECT_EQ(_TDriverRasterFormat::k24BppRGB, raster.bFormat);
    EXPECT_EQ(c.angle, raster.dwRotation) << c.rotation;
    EXPECT_EQ(c.mirrorX, raster.dwMirrorX) << c.rotation << " " << c.mirror;
    EXPECT_EQ(c.mirrorY, raster.dwMirrorY) << c.rotation << " " << c.mirror;
    EXPECT_EQ(RASTER_SOURCE_ROWS, gui.SetRasterSource(nullptr, nullptr, &raster));
    EXPECT_EQ(0, gui.EndRaster());
  }
}

// One source pixel of each format that reads as pure red, and its bytes.
struct SourceCase {
  BYTE format;
  LONG bitsPerPixel;
  LONG planes;
  std::vector<BYTE> pixel;  // one pixel, or one byte of pixels for the indexed and planar formats
  // Empty for formats that hold colours directly. In the indexed cases entry 1 is red and entry 0
  // blue, so a wrong index shows up as blue.
  std::vector<DWORD> palette;
};

TEST_F(GUIVirtualDeviceTest, PureRedFromEverySourceFormatPrintsRed) {
  // The same red is spelled in the byte order of each format: blue first in k24Bpp and k32Bpp, red
  // first in k24BppRGB, and 0x7C00 stored low byte first in the 16-bit case. The byte 0x11 holds
  // two 4-bit pixels, both of index 1.
  const std::vector<SourceCase> cases = {
      {_TDriverRasterFormat::k24Bpp, 24, 1, {0x00, 0x00, 0xFF}, {}},
      {_TDriverRasterFormat::k24BppRGB, 24, 1, {0xFF, 0x00, 0x00}, {}},
      {_TDriverRasterFormat::k32Bpp, 32, 1, {0x00, 0x00, 0xFF, 0x00}, {}},
      {_TDriverRasterFormat::k16Bpp, 16, 1, {0x00, 0x7C}, {}},
      {_TDriverRasterFormat::k8Bpp, 8, 1, {0x01}, {kBlue, kRed}},
      {_TDriverRasterFormat::k4Bpp, 4, 1, {0x11}, {kBlue, kRed}},
      {_TDriverRasterFormat::k1Bpp3Planes, 1, 3, {0xFF}, {}},
  };
  for (DWORD mode : {0x0Au, 0x0Cu}) {
    for (const SourceCase& c : cases) {
      job.pdev->m_eRasterCompression = mode;
      job.pdev->m_dwPageBandCount = 1;
      job.pageWidth = 2;
      job.pageHeight = 2;
      CGUIVirtualDevice& gui = Device();
      ASSERT_TRUE(gui.StartPage(1));
      gui.SetBandRect(RECTL{0, 0, 2, 2});
      // Two by two pixels; the planar source keeps one byte of eight pixels per plane.
      const LONG pixelBytes = c.bitsPerPixel >= 8 ? c.bitsPerPixel / 8 : 1;
      // Rows are rounded up to 4 bytes: two 24-bit pixels take 6 bytes and get a stride of 8, two
      // 8-bit pixels take 2 and get 4.
      const LONG stride = ((c.bitsPerPixel >= 8 ? 2 * pixelBytes : 1) + 3) & ~3;
      std::vector<BYTE> bits(size_t(stride) * 2 * c.planes, 0);
      // The first plane gets the pixel bytes and the others zeros, which makes red in the
      // three-plane source; the other formats have just the one plane.
      for (LONG p = 0; p < c.planes; ++p)
        for (LONG y = 0; y < 2; ++y)
          for (LONG x = 0; x < (c.bitsPerPixel >= 8 ? 2 : 1); ++x)
            std::memcpy(&bits[size_t(p) * stride * 2 + size_t(y) * stride + size_t(x) * pixelBytes],
                        p == 0 ? c.pixel.data() : std::vector<BYTE>(c.pixel.size(), 0).data(), c.pixel.size());
      _TRasterDescription raster;
      raster.rclDest = RECTL{0, 0, 2, 2};
      raster.lSourceWidth = raster.lSourceHeight = 2;
      raster.dwRop4 = 0xCCCC;
      raster.bFormat = c.format;
      // StartRaster replaces the source's format in the description with the one the device wants.
      // The converter below therefore takes its source format from the case and its target from
      // the description, and must be made after this call.
      gui.StartRaster(&raster);
      _TBitmapObjects objects;
      objects.pBitmap = std::make_unique<CDrvPlainBitmap>(SIZEL{2, 2}, c.bitsPerPixel, c.planes, stride, bits.data());
      objects.rclSource = RECTL{0, 0, 2, 2};
      objects.bSourceFormat = c.format;
      if (!c.palette.empty()) {
        ASSERT_TRUE(objects.CreatePalette(ULONG(c.palette.size()), 2));
        std::copy(c.palette.begin(), c.palette.end(), objects.pOwnedPalette.get());
      }
      ASSERT_TRUE(objects.CreatePixelConverter(c.format, raster.bFormat, nullptr, nullptr));
      CDrvClipping clipping(raster.rclDest);
      ASSERT_TRUE(CGraphEngine::DrawRasterObjects(&gui, &objects, nullptr, &clipping, &raster));
      ASSERT_TRUE(gui.EndPage(1, FALSE, FALSE));
      const langtest::ReadBack back = langtest::ReadRaster(sink.Take());
      // The text after the assertion is evaluated only when it fails, so an empty fault list is
      // never indexed.
      ASSERT_TRUE(back.faults.empty()) << back.faults[0];
      ASSERT_EQ(1u, back.blocks.size());
      ASSERT_EQ(2u, back.blocks[0].rows.size()) << int(c.format);
      for (const auto& row : back.blocks[0].rows) {
        ASSERT_EQ(6u, row.size());
        for (size_t x = 0; x < row.size(); x += 3) {
          // Red and blue may be off by one; green must be exact. Swapped red and blue would miss
          // by the full range.
          EXPECT_GE(row[x], 0xFE) << "format " << int(c.format) << " mode " << mode;
          EXPECT_EQ(0x00, row[x + 1]) << "format " << int(c.format) << " mode " << mode;
          EXPECT_LE(row[x + 2], 0x01) << "format " << int(c.format) << " mode " << mode << ": blue in red";
        }
      }
    }
  }
}

// The margin-trimming path: the top margin's rows of the first band and the rows past the page
// height less the bottom margin are never sent; the left and right margins are cut from every row.
TEST_F(GUIVirtualDeviceTest, MarginTrimmingDropsTheTopAndBottomRowsAndCutsTheSides) {
  job.pageWidth = 6;
  job.pageHeight = 6;
  job.pdev->m_bInputSourceMargins = TRUE;
  job.pdev->m_dwPageBandCount = 2;
  job.margins.left = 1;
  job.margins.right = 2;
  job.margins.top = 1;
  job.margins.bottom = 2;
  CGUIVirtualDevice& gui = Device();
  ASSERT_TRUE(gui.StartPage(1));
  Band(RECTL{0, 0, 6, 4}, kRed);
  EXPECT_EQ(4, gui.GetRowsSent());  // one skipped, three sent
  // This band runs past the page height of 6. The count stands at 4 and sending stops once it
  // exceeds 4, so one row goes out and the other three are left.
  Band(RECTL{0, 4, 6, 8}, kBlue);
  ASSERT_TRUE(gui.EndPage(1, FALSE, FALSE));
  const std::string stream = sink.Take();
  EXPECT_EQ(0u, stream.find(Esc("&u300D") + Esc("*r3S")));  // 6 less the two side margins
  const langtest::ReadBack back = langtest::ReadRaster(stream);
  ASSERT_TRUE(back.faults.empty()) << back.faults[0];
  ASSERT_EQ(1u, back.blocks.size());
  // Rows 1 to 3 of the first band (red), then rows sent until the count passes 6 - 2: one blue row.
  ASSERT_EQ(4u, back.blocks[0].rows.size());
  for (size_t y = 0; y < 4; ++y) {
    const auto& row = back.blocks[0].rows[y];
    // Six pixels less one on the left and two on the right leave 3, at 3 bytes each.
    ASSERT_EQ(9u, row.size()) << y;
    EXPECT_EQ(y < 3 ? 0xFF : 0x00, row[0]) << y;
    // A blue of 0xFE or 0xFF is accepted as full; any other value is compared as it is, so a
    // failure prints the real byte.
    EXPECT_EQ(y < 3 ? 0x00 : 0xFF, row[2] >= 0xFE ? 0xFF : row[2]) << y;
  }
}

TEST_F(GUIVirtualDeviceTest, MarginsFromTheJobAreKeptInsideTheRow) {
  job.pageWidth = 4;
  job.pdev->m_bInputSourceMargins = TRUE;
  job.pdev->m_dwPageBandCount = 1;
  // Against a part 4 pixels wide, left is cut to 4, which leaves right no room; the negative right
  // and top become 0. The row extent is then 4 - 4 - 0 = 0.
  job.margins.left = 100000;
  job.margins.right = -5;
  job.margins.top = -3;
  CGUIVirtualDevice& gui = Device();
  ASSERT_TRUE(gui.StartPage(1));
  // Drops records from building the device and starting the page, so that those read below come
  // from the band.
  zlogtest::TakeProcessLog();
  Band(RECTL{0, 0, 4, 2}, kRed);
  bool logged = false;
  for (const auto& record : zlogtest::TakeProcessLog()) logged |= record.message.find(u"Margins") == 0;
  EXPECT_TRUE(logged);
  // Cut margins are a warning, not a lost row, so the page still ends well.
  ASSERT_TRUE(gui.EndPage(1, FALSE, FALSE));
}

struct EndPageCase {
  BOOL removeMargins;
  bool lastPageInCopies;
  const char* expected;
  DWORD firstPageFlag;
};

// No band is sent, so no raster block opens and the form feed is the only output EndPage can
// produce. The copies and print area arguments are set to show that they change nothing.
TEST_F(GUIVirtualDeviceTest, EndPageWritesTheFormFeedUnlessLaterRmbpPagesFollow) {
  for (const EndPageCase& c : {EndPageCase{FALSE, false, "\x0C", 0}, EndPageCase{FALSE, true, "\x0C", 0},
                               EndPageCase{TRUE, false, "", 0}, EndPageCase{TRUE, true, "\x0C", 1}}) {
    job.lastRmbpPageInCopies = c.lastPageInCopies;
    // Cleared for each case because the job's flag is changed by the last one, where EndPage calls
    // SetFirstPagePending.
    job.pdev->m_dwFirstPageFlag = 0;
    CGUIVirtualDevice& gui = Device();
    ASSERT_TRUE(gui.StartPage(1));
    EXPECT_TRUE(gui.EndPage(3, c.removeMargins, TRUE));
    EXPECT_EQ(c.expected, sink.Take()) << c.removeMargins << c.lastPageInCopies;
    EXPECT_EQ(c.firstPageFlag, job.pdev->m_dwFirstPageFlag);
  }
}

TEST_F(GUIVirtualDeviceTest, WithoutJobSettingsNoPageStartsOrEnds) {
  // The cast picks the constructor: a bare nullptr would fit both pointer overloads.
  CGUIVirtualDevice gui(static_cast<CJobSettings*>(nullptr));
  EXPECT_EQ(nullptr, gui.GetJobSettings());
  gui.SetDataDump(&sink.dump);
  EXPECT_FALSE(gui.StartPage(1));
  zlogtest::TakeProcessLog();
  // Clears any older error, so the code read afterwards must have been set by EndPage.
  SetLastError(0);
  EXPECT_FALSE(gui.EndPage(1, FALSE, FALSE));
  EXPECT_EQ(DWORD{ERROR_INVALID_DATA}, GetLastError());
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ(u"jobSettings is NULL", log[0].message);
  EXPECT_NE(std::u16string::npos, log[0].categories.find(u"Error"));
  EXPECT_EQ("", sink.Take());
}

TEST_F(GUIVirtualDeviceTest, NullDataIs32768ZeroBytesAndTheSinkCanBeReleased) {
  CGUIVirtualDevice& gui = Device();
  zlogtest::TakeProcessLog();
  gui.SendNullData2Device();
  EXPECT_EQ(std::string(32768, '\0'), sink.Take());
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ(u"Entering", log[0].message);
  EXPECT_EQ(u"Exiting", log[1].message);
  gui.ReleaseDataDump();
  gui.SendNullData2Device();
  EXPECT_EQ("", sink.Take());
  // ReleaseDataDump detaches the writer alone; the base device still holds the sink's pointer.
  EXPECT_EQ(&sink.dump, gui.GetDataDump());
}

// A band count that is never reached still ends the block before the page's form feed, and the
// next page opens its own.
TEST_F(GUIVirtualDeviceTest, AnOpenRasterBlockEndsWithItsPage) {
  // One band of five arrives, so CountBand never closes the block and EndPage has to. Its output
  // ends in 7 bytes: 6 for the block's end and the form feed.
  job.pdev->m_dwPageBandCount = 5;
  CGUIVirtualDevice& gui = Device();
  for (int page = 0; page < 2; ++page) {
    ASSERT_TRUE(gui.StartPage(page + 1));
    Band(RECTL{0, 0, 4, 2}, kRed);
    ASSERT_TRUE(gui.EndPage(1, FALSE, FALSE));
    const std::string stream = sink.Take();
    EXPECT_EQ(1u, Count(stream, Esc("*r1A"))) << page;
    EXPECT_EQ("0Y" + Esc("*rC") + "\x0C", stream.substr(stream.size() - 7)) << page;
  }
}

// A job whose compression setting is absent or names no method of the printer still prints its
// rows, in method 10.
TEST_F(GUIVirtualDeviceTest, WithoutAKnownCompressionTheRowsStillPrint) {
  for (DWORD mode : {0x00u, 0x03u, 0x2Bu}) {
    job.pdev->m_eRasterCompression = mode;
    job.pdev->m_dwPageBandCount = 1;
    CGUIVirtualDevice& gui = Device();
    ASSERT_TRUE(gui.StartPage(1));
    Band(RECTL{0, 0, 4, 2}, kRed);
    ASSERT_TRUE(gui.EndPage(1, FALSE, FALSE));
    const std::string stream = sink.Take();
    // The stream must name method 10 in its configuration whatever the setting was, or the printer
    // would decode the rows by another method.
    EXPECT_NE(std::string::npos, stream.find(Configuration(300, 0x0A))) << mode;
    const langtest::ReadBack back = langtest::ReadRaster(stream);
    ASSERT_TRUE(back.faults.empty()) << back.faults[0];
    ASSERT_EQ(1u, back.blocks.size());
    ASSERT_EQ(2u, back.blocks[0].rows.size()) << mode;
    EXPECT_EQ(std::vector<BYTE>({0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}), back.blocks[0].rows[1]) << mode;
  }
}

// A part that claims more pixels than its rows hold is dropped, never read past its rows, and the
// page reports the loss.
TEST_F(GUIVirtualDeviceTest, APartWiderThanItsRowsIsDroppedAndFailsThePage) {
  job.pdev->m_dwPageBandCount = 1;
  CGUIVirtualDevice& gui = Device();
  ASSERT_TRUE(gui.StartPage(1));
  gui.SetBandRect(RECTL{0, 0, 4, 2});
  std::vector<BYTE> bits(8, 0x00);
  CDrvPlainBitmap rows(SIZEL{2, 2}, 24, 1, 8, bits.data());
  const _TRasterParameters none{};
  rows.SetRasterParameters(&none);
  ASSERT_TRUE(rows.SetSourceRect(nullptr));
  _TRasterPart part;
  // The part claims 4 pixels a row, 12 bytes, while the bitmap is 2 pixels wide and holds 6.
  part.lSourceWidth = 4;
  part.lSourceHeight = 2;
  part.rclDest = part.rclClip = RECTL{0, 0, 4, 2};
  part.pRows = &rows;
  zlogtest::TakeProcessLog();
  gui.SendRasterRect(&part);
  bool logged = false;
  for (const auto& record : zlogtest::TakeProcessLog())
    logged |= record.message.find(u"shorter than") != std::u16string::npos;
  EXPECT_TRUE(logged);
  // The block may open, but no row transfer may follow. EndPage then returns FALSE because the
  // dropped part marked the page as failed.
  EXPECT_EQ(std::string::npos, sink.Take().find(Esc("*b")));
  EXPECT_FALSE(gui.EndPage(1, FALSE, FALSE));
}

// Rows replicated twice at 300 dpi reach the printer at the page's width.
TEST_F(GUIVirtualDeviceTest, ReplicatedRowsCoverThePage) {
  job.scaleFactor = 2;
  job.pageWidth = 8;
  job.pdev->m_dwPageBandCount = 1;
  CGUIVirtualDevice& gui = Device();
  ASSERT_TRUE(gui.StartPage(1));
  Band(RECTL{0, 0, 4, 2}, kRed);
  ASSERT_TRUE(gui.EndPage(1, FALSE, FALSE));
  const langtest::ReadBack back = langtest::ReadRaster(sink.Take());
  ASSERT_TRUE(back.faults.empty()) << back.faults[0];
  ASSERT_EQ(1u, back.blocks.size());
  ASSERT_EQ(2u, back.blocks[0].rows.size());
  // Four source pixels doubled make 8, at 3 bytes each. The two source rows still come back as
  // two: replication here widens rows and adds none to the stream.
  EXPECT_EQ(24u, back.blocks[0].rows[0].size());
  for (size_t x = 0; x < 24; x += 3) EXPECT_EQ(0x00, back.blocks[0].rows[0][x + 1]) << x / 3;
}

}  // namespace
