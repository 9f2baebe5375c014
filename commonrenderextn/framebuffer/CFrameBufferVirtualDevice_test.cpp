#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"

#include <gtest/gtest.h>
#include <winddi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BitmapTestSupport.h"
#include "DeviceTestSupport.h"
#include "ZLogTestSupport.h"
#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/device/RasterPart.h"

namespace {

using devicetest::CRecordingVirtualDevice;
using Calls = std::vector<std::string>;

// A platform band surface over the given bits, rows stride bytes apart.
SURFOBJ BandSurface(std::vector<BYTE>& bits, LONG stride) {
  SURFOBJ surface{};
  surface.pvBits = bits.data();
  surface.cjBits = static_cast<ULONG>(bits.size());
  surface.lDelta = stride;
  return surface;
}

struct StrideCase {
  BYTE format;
  LONG width;
  LONG stride;
};

TEST(CFrameBufferVirtualDevice, StrideKeepsOneSpareWordPerRow) {
  for (const StrideCase& c : {StrideCase{1, 10, 4}, StrideCase{1, 32, 8}, StrideCase{128, 100, 304},
                              StrideCase{131, 10, 16}, StrideCase{130, 64, 36}}) {
    CFrameBufferVirtualDevice device(nullptr, c.format);
    device.SetBandRect(RECTL{0, 0, c.width, 3});
    EXPECT_EQ(device.GetStride(), c.stride) << int(c.format) << " " << c.width;
    EXPECT_EQ(device.GetBufferSize(), 3 * c.stride);
    EXPECT_TRUE(device.OwnsBuffer());
  }
}

TEST(CFrameBufferVirtualDevice, ShrinkingBandsKeepTheLargerBuffer) {
  CFrameBufferVirtualDevice device(nullptr, 128);
  device.SetBandRect(RECTL{0, 0, 100, 64});
  BYTE* first = device.GetBandBits();
  device.SetBandRect(RECTL{0, 64, 100, 100});  // shorter
  EXPECT_EQ(device.GetBandBits(), first);
  EXPECT_EQ(device.GetAllocatedHeight(), 64);
  EXPECT_EQ(devicetest::Text(device.GetValidRect()), "(0,0,100,36)");
  EXPECT_EQ(devicetest::Text(device.GetBandRect()), "(0,64,100,100)");
  device.SetBandRect(RECTL{0, 0, 50, 128});  // taller but narrower: the same bytes suffice
  EXPECT_EQ(device.GetAllocatedWidth(), 50);
  EXPECT_EQ(device.GetStride(), 152);
  EXPECT_EQ(device.GetBandBits(), first);
  device.SetBandRect(RECTL{0, 0, 200, 64});  // needs more
  EXPECT_NE(device.GetBandBits(), nullptr);
  EXPECT_EQ(device.GetBufferSize(), 604 * 64);
}

TEST(CFrameBufferVirtualDevice, BandsAreClearedToWhiteAndCmykPlanesToZero) {
  for (const auto& [format, fill] : {std::pair{BYTE{128}, BYTE{0xFF}}, std::pair{BYTE{1}, BYTE{0xFF}},
                                     std::pair{BYTE{130}, BYTE{0xFF}}, std::pair{BYTE{131}, BYTE{0x00}}}) {
    CFrameBufferVirtualDevice device(nullptr, format);
    device.SetBandRect(RECTL{0, 0, 40, 8});
    std::memset(device.GetBandBits(), 0x5A, static_cast<size_t>(device.GetBufferSize()));
    device.SetBandRect(RECTL{0, 8, 40, 16});
    for (LONG i = 0; i < device.GetBufferSize(); ++i) ASSERT_EQ(device.GetBandBits()[i], fill) << int(format);
  }
}

TEST(CFrameBufferVirtualDevice, ThePagesEndClearsNothing) {
  CFrameBufferVirtualDevice device(nullptr, 128);
  device.SetBandRect(RECTL{0, 0, 40, 8});
  std::memset(device.GetBandBits(), 0x5A, static_cast<size_t>(device.GetBufferSize()));
  device.SetBandRect(RECTL{-1, -1, -1, -1});
  for (LONG i = 0; i < device.GetBufferSize(); ++i) ASSERT_EQ(device.GetBandBits()[i], 0x5A) << i;
  EXPECT_EQ(devicetest::Text(device.GetValidRect()), "(0,0,0,0)");
}

TEST(CFrameBufferVirtualDevice, InvalidBandFormatWarnsAndNeverSends) {
  zlogtest::TakeProcessLog();
  CFrameBufferVirtualDevice device(nullptr, 7);
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 3u);  // the two format look-ups, then the device's warning
  EXPECT_EQ(log[2].message, u"Invalid band format.");
  EXPECT_NE(log[2].categories.find(u"Warning"), std::u16string::npos);
  device.SetBandRect(RECTL{0, 0, 16, 4});
  EXPECT_EQ(device.GetStride(), 12);  // three 1-bit planes
  CRecordingVirtualDevice output;
  EXPECT_TRUE(device.SendBand(&output, nullptr));
  EXPECT_TRUE(output.calls.empty());
}

TEST(CFrameBufferVirtualDevice, BandThatCannotBeAllocatedIsSkipped) {
  CFrameBufferVirtualDevice device(nullptr, 128);
  device.SetBandRect(RECTL{0, 0, 100000, 100000});
  EXPECT_EQ(device.GetBandBits(), nullptr);
  EXPECT_EQ(device.GetBufferSize(), 0);
  EXPECT_EQ(device.GetAllocatedWidth(), 0);
  EXPECT_EQ(devicetest::Text(device.GetBandRect()), "(0,0,0,0)");
  CRecordingVirtualDevice output;
  EXPECT_TRUE(device.SendBand(&output, nullptr));
  EXPECT_TRUE(output.calls.empty());
}

std::string Rows(_TRasterPart* part, LONG bitsPerPixel = 0) { return bitmaptest::RowsHex(part->pRows, bitsPerPixel); }

TEST(CFrameBufferVirtualDevice, SendsTheBandAsOneSourceCopyRaster) {
  CFrameBufferVirtualDevice device(nullptr, 128);
  device.SetBandRect(RECTL{0, 100, 2, 102});
  BYTE* bits = device.GetBandBits();
  const BYTE red[3] = {0xFF, 0, 0};
  std::memcpy(bits + device.GetStride() + 3, red, 3);  // pixel (1, 1)
  CRecordingVirtualDevice output;
  output.SetBandRect(RECTL{0, 0, 2, 200});
  output.TakeCalls();
  output.describePart = [](_TRasterPart* part) { return Rows(part); };
  EXPECT_TRUE(device.SendBand(&output, nullptr));
  EXPECT_EQ(
      output.TakeCalls(),
      (Calls{"StartRaster pass=0 colour=0x0 brush=none origin=(0,0) rop4=0xCCCC mode=1 dest=(0,100,2,102) "
             "source=2x2 format=128 mapping=2 mask=0 rotation=0 mirror=0,0 transparent=0xFF000000",
             "SetRasterSource source pass=1 rop4=0xCCCC -> 2",
             "SendRasterRect source=2x2 dest=(0,100,2,102) clip=(0,0,2,200) rows pixels=FFFFFFFFFFFF/FFFFFFFF0000",
             "EndRaster -> 0"}));
}

TEST(CFrameBufferVirtualDevice, OneBitBandsMapBitZeroToBlack) {
  CFrameBufferVirtualDevice device(nullptr, 1);
  device.SetBandRect(RECTL{0, 0, 8, 1});
  device.GetBandBits()[0] = 0x0F;
  CRecordingVirtualDevice output;
  output.describePart = [](_TRasterPart* part) { return Rows(part); };
  EXPECT_TRUE(device.SendBand(&output, nullptr));
  const Calls calls = output.TakeCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_NE(calls[0].find("format=1 mapping=0"), std::string::npos) << calls[0];
  EXPECT_NE(calls[2].find("pixels=0F"), std::string::npos) << calls[2];
}

TEST(CFrameBufferVirtualDevice, DeviceAskingForAnotherFormatGetsConvertedRows) {
  CFrameBufferVirtualDevice device(nullptr, 1);
  device.SetBandRect(RECTL{0, 0, 2, 1});
  device.GetBandBits()[0] = 0x40;  // white, black... bit 1 is white
  CRecordingVirtualDevice output;
  output.onStartRaster = [](_TRasterDescription* raster) { raster->bFormat = 128; };
  output.describePart = [](_TRasterPart* part) { return Rows(part, 24); };
  EXPECT_TRUE(device.SendBand(&output, nullptr));
  const Calls calls = output.TakeCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_NE(calls[2].find("pixels=000000FFFFFF"), std::string::npos) << calls[2];
}

TEST(CFrameBufferVirtualDevice, RefusedBandIsReported) {
  CFrameBufferVirtualDevice device(nullptr, 128);
  device.SetBandRect(RECTL{0, 0, 4, 4});
  CRecordingVirtualDevice output;
  output.setRasterSourceAnswers = {0};
  EXPECT_FALSE(device.SendBand(&output, nullptr));
}

TEST(CFrameBufferVirtualDevice, BandSurfaceBitsAreBorrowed) {
  CFrameBufferVirtualDevice device(nullptr, 128);
  device.SetBandRect(RECTL{0, 0, 4, 4});
  std::vector<BYTE> bits(64, 0x11);
  SURFOBJ surface = BandSurface(bits, -16);
  EXPECT_TRUE(device.SetBandSurface(&surface));
  EXPECT_EQ(device.GetBandBits(), bits.data());
  EXPECT_FALSE(device.OwnsBuffer());
  EXPECT_EQ(device.GetStride(), -16);
  CRecordingVirtualDevice output;
  output.describePart = [](_TRasterPart* part) { return Rows(part); };
  EXPECT_TRUE(device.SendBand(&output, nullptr));
  EXPECT_NE(output.TakeCalls()[2].find("pixels=111111111111111111111111/"), std::string::npos);
}

// The platform's band surface arrives before anything touches the band: the device draws into the
// platform's bits and never makes a buffer of its own, even across bands.
TEST(CFrameBufferVirtualDevice, BandSurfaceSparesTheOwnBuffer) {
  CFrameBufferVirtualDevice device(nullptr, 128);
  device.SetBandRect(RECTL{0, 0, 4, 4});  // as at StartDoc
  device.SetBandRect(RECTL{0, 0, 4, 4});  // as at the start of the bands
  EXPECT_FALSE(device.HasMadeOwnBuffer());
  EXPECT_TRUE(device.OwnsBuffer());
  std::vector<BYTE> bits(64, 0x11);
  SURFOBJ surface = BandSurface(bits, 16);
  device.SetBandSurface(&surface);
  device.SetBandRect(RECTL{0, 4, 4, 8});  // the next band clears the platform's bits
  EXPECT_EQ(bits, std::vector<BYTE>(64, 0xFF));
  EXPECT_EQ(device.GetBandBits(), bits.data());
  CRecordingVirtualDevice output;
  EXPECT_TRUE(device.SendBand(&output, nullptr));
  EXPECT_EQ(output.TakeCalls().size(), 4u);
  EXPECT_FALSE(device.HasMadeOwnBuffer());
}

// The caller's word that the band's bits are white spares the next band start reading them again;
// a word about other bits or another value, or one forgotten, changes nothing, and no word outlives
// the band start that follows it. A byte set after the word shows whether the band start erased.
TEST(CFrameBufferVirtualDevice, BitsTheCallerMadeWhiteAreNotErasedAgain) {
  struct Case {
    const char* name;
    bool sameBits;
    BYTE value;
    bool forgotten;
    BYTE after;
  };
  const Case cases[] = {
      {"white, the band's bits", true, 0xFF, false, 0x11},
      {"another value", true, 0x00, false, 0xFF},
      {"other bits", false, 0xFF, false, 0xFF},
      {"forgotten", true, 0xFF, true, 0xFF},
  };
  for (const Case& c : cases) {
    CFrameBufferVirtualDevice device(nullptr, 128);
    device.SetBandRect(RECTL{0, 0, 4, 4});
    std::vector<BYTE> bits(64, 0xFF);
    std::vector<BYTE> other(64, 0xFF);
    SURFOBJ surface = BandSurface(bits, 16);
    device.SetBandSurface(&surface);
    const SURFOBJ erased = BandSurface(c.sameBits ? bits : other, 16);
    device.SurfaceErased(&erased, c.value);
    if (c.forgotten) device.SurfaceErased(nullptr, 0);
    bits[5] = 0x11;
    device.SetBandRect(RECTL{0, 4, 4, 8});
    EXPECT_EQ(bits[5], c.after) << c.name;
    bits[5] = 0x11;
    device.SetBandRect(RECTL{0, 8, 4, 12});
    EXPECT_EQ(bits[5], 0xFF) << c.name << ": the next band start";
  }
}

// A band sent leaving its bits white is white when the next band starts, every byte of the
// buffer (the spare word and the planes too), in every band format, whether the rows were handed
// out where they lie, converted or turned: a mark drawn only in one band is absent from the next
// band's raster. A byte set after the band was sent shows whether the next band start read the
// bits again: only a band whose rows were all made white as they were read spares it.
TEST(CFrameBufferVirtualDevice, MarkOfOneBandIsAbsentFromTheNextBandsRaster) {
  struct Case {
    const char* name;
    BYTE format;
    BYTE outputFormat;  // what the output device asks for, 0 for the band's own
    DWORD rotation;
    DWORD mirror;       // 1 across, 2 upside down
    LONG secondHeight;  // a shorter band leaves rows of the buffer outside the raster
    bool leaveWhite;
    bool spared;
  };
  const Case cases[] = {
      {"24 bpp, rows where they lie", 128, 0, 0, 0, 4, true, true},
      {"1 bpp", 1, 0, 0, 0, 4, true, true},
      {"1 bpp to 24 bpp, converted", 1, 128, 0, 0, 4, true, true},
      {"three 1-bit planes", 130, 0, 0, 0, 4, true, true},
      {"CMYK planes, white at 0", 131, 0, 0, 0, 4, true, true},
      {"8 bpp", 129, 0, 0, 0, 4, true, true},
      {"mirrored by the output device", 128, 0, 0, 1, 4, true, true},
      {"upside down", 1, 0, 0, 2, 4, true, true},
      {"turned by the output device", 128, 0, 90, 0, 4, true, false},
      {"not asked", 128, 0, 0, 0, 4, false, false},
      {"a shorter band", 128, 0, 0, 0, 2, true, false},
  };
  for (const Case& c : cases) {
    // The band's raster as the output device reads it, rows described.
    const auto send = [&c](CFrameBufferVirtualDevice& device) {
      CRecordingVirtualDevice output;
      output.onStartRaster = [&c](_TRasterDescription* raster) {
        if (c.outputFormat) raster->bFormat = c.outputFormat;
        raster->dwRotation = c.rotation;
        raster->dwMirrorX = c.mirror & 1;
        raster->dwMirrorY = c.mirror >> 1;
      };
      std::string rows;
      output.describePart = [&rows](_TRasterPart* part) { return rows = Rows(part); };
      EXPECT_TRUE(device.SendBand(&output, nullptr, c.leaveWhite)) << c.name;
      return rows;
    };
    CFrameBufferVirtualDevice blank(nullptr, c.format);
    blank.SetBandRect(RECTL{0, 8, 40, 12});
    const std::string whiteRows = send(blank);

    CFrameBufferVirtualDevice device(nullptr, c.format);
    device.SetBandRect(RECTL{0, 0, 40, 4});
    device.SetBandRect(RECTL{0, 4, 40, 4 + c.secondHeight});
    BYTE* const bits = device.GetBandBits();
    std::memset(bits, 0x5A, static_cast<size_t>(device.GetBufferSize()));
    EXPECT_NE(send(device), whiteRows) << c.name;
    bits[5] = 0x11;
    device.SetBandRect(RECTL{0, 8, 40, 12});
    const BYTE white = bits[6];
    EXPECT_EQ(bits[5], c.spared ? 0x11 : white) << c.name;
    bits[5] = white;
    for (LONG i = 0; i < device.GetBufferSize(); ++i) ASSERT_EQ(bits[i], white) << c.name << " " << i;
    EXPECT_EQ(send(device), whiteRows) << c.name;
  }
}

// Without a band surface the band's bits are the device's own, made white (CMYK planes 0) when
// first drawn into or sent.
TEST(CFrameBufferVirtualDevice, OwnBufferIsMadeWhiteWhenFirstNeeded) {
  for (const auto& [format, fill] : {std::pair{BYTE{128}, BYTE{0xFF}}, std::pair{BYTE{131}, BYTE{0x00}}}) {
    CFrameBufferVirtualDevice drawn(nullptr, format);
    drawn.SetBandRect(RECTL{0, 0, 40, 8});
    EXPECT_FALSE(drawn.HasMadeOwnBuffer());
    const BYTE* bits = drawn.GetBandBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_TRUE(drawn.HasMadeOwnBuffer());
    EXPECT_TRUE(drawn.OwnsBuffer());
    for (LONG i = 0; i < drawn.GetBufferSize(); ++i) ASSERT_EQ(bits[i], fill) << int(format);
  }
  CFrameBufferVirtualDevice sent(nullptr, 128);
  sent.SetBandRect(RECTL{0, 0, 2, 1});
  CRecordingVirtualDevice output;
  output.describePart = [](_TRasterPart* part) { return Rows(part); };
  EXPECT_TRUE(sent.SendBand(&output, nullptr));
  EXPECT_TRUE(sent.HasMadeOwnBuffer());
  EXPECT_NE(output.TakeCalls()[2].find("pixels=FFFFFFFFFFFF"), std::string::npos);
}

TEST(CFrameBufferVirtualDevice, DrawingOperationsGiveFixedAnswers) {
  CFrameBufferVirtualDevice device(nullptr, 128);
  EXPECT_EQ(device.GetCaps(), 0u);
  _TFillDescription fill;
  _TStrokeDescription stroke;
  _TRasterDescription raster;
  const RECTL rect{0, 0, 1, 1};
  const POINTL point{0, 0};
  EXPECT_EQ(device.StartFillRects(&fill, 1, &rect), 1);
  EXPECT_EQ(device.StartFillPath(&fill, &rect, 1, &point), 1);
  EXPECT_EQ(device.DrawDownloadedChar(65, point), 1);
  EXPECT_EQ(device.EndFillRects(), 0);
  EXPECT_EQ(device.StartStrokePath(&stroke, &rect, 1, &point), 0);
  EXPECT_EQ(device.EndStrokePath(), 0);
  EXPECT_EQ(device.EndFillPath(), 0);
  EXPECT_EQ(device.StartStrokeAndFillPath(&stroke, &fill, &rect, 1, &point), 0);
  EXPECT_EQ(device.EndStrokeAndFillPath(), 0);
  EXPECT_EQ(device.SetRasterSource(nullptr, nullptr, &raster), 0);
  EXPECT_EQ(device.EndRaster(), 0);
  EXPECT_EQ(device.Reserved(1, 2, 3), 0);
}

}  // namespace
