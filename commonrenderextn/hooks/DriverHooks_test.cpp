/*
 * Calls the driver hooks directly on small test surfaces and checks where each drawing call ends
 * up: at the device, in the core driver, in the engine, or refused. Configure links a DEVOBJ to a
 * job processor whose output device forwards its drawing calls to a recorder, and the surface
 * leads back to that DEVOBJ through dhpdev. The tests then compare the recorded device calls, the
 * names collected in g_unidrvCalls, the process log and, where the engine draws, the pixels.
 * Reading the device calls or the log also empties them, so the order of the checks within a test
 * matters.
 */
#include "commonrenderextn/hooks/DriverHooks.h"

#include <gtest/gtest.h>
#include <wingdi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "common/diagnostics/testing/ZLogTestSupport.h"
#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/device/testing/DeviceTestSupport.h"
#include "commonrenderextn/hooks/EscapeRecords.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"

namespace {

using devicetest::CRecordingVirtualDevice;

// The recording device as the job processor's output device: every drawing call recorded, the
// page calls answered TRUE.
class CRecordingDocumentDevice : public CDocumentVirtualDevice {
 public:
  // The capabilities are copied once, here, so a hook that asks this wrapper sees what the
  // recorder was created with. The recorder is borrowed and must outlive the wrapper.
  explicit CRecordingDocumentDevice(CRecordingVirtualDevice* inner) : m_inner(inner) { m_dwCaps = inner->GetCaps(); }
  void SetBandRect(const RECTL& rect) override {
    // The band goes to both objects: the base class keeps it for this wrapper, and the recorder
    // gets it as it would from a direct call.
    CVirtualDevice::SetBandRect(rect);
    m_inner->SetBandRect(rect);
  }
  void QueryRasterFormat(_TRasterFormatQuery* q) override { m_inner->QueryRasterFormat(q); }
  LONG StartFillRects(_TFillDescription* f, ULONG c, const RECTL* r) override {
    return m_inner->StartFillRects(f, c, r);
  }
  void FillRects(ULONG c, const RECTL* r) override { m_inner->FillRects(c, r); }
  LONG EndFillRects() override { return m_inner->EndFillRects(); }
  LONG StartStrokePath(_TStrokeDescription* s, const RECTL* b, ULONG c, const POINTL* p) override {
    return m_inner->StartStrokePath(s, b, c, p);
  }
  LONG EndStrokePath() override { return m_inner->EndStrokePath(); }
  void MoveTo(const POINTL& p) override { m_inner->MoveTo(p); }
  void CloseFigure() override { m_inner->CloseFigure(); }
  void PolyLineTo(ULONG c, const POINTL* p) override { m_inner->PolyLineTo(c, p); }
  void PolyBezierTo(ULONG c, const POINTL* p) override { m_inner->PolyBezierTo(c, p); }
  LONG StartFillPath(_TFillDescription* f, const RECTL* b, ULONG c, const POINTL* p) override {
    return m_inner->StartFillPath(f, b, c, p);
  }
  LONG EndFillPath() override { return m_inner->EndFillPath(); }
  LONG StartStrokeAndFillPath(_TStrokeDescription* s, _TFillDescription* f, const RECTL* b, ULONG c,
                              const POINTL* p) override {
    return m_inner->StartStrokeAndFillPath(s, f, b, c, p);
  }
  LONG EndStrokeAndFillPath() override { return m_inner->EndStrokeAndFillPath(); }
  LONG StartRaster(_TRasterDescription* r) override { return m_inner->StartRaster(r); }
  LONG SetRasterSource(_TBitmapObjects* s, _TBitmapObjects* m, _TRasterDescription* r) override {
    return m_inner->SetRasterSource(s, m, r);
  }
  LONG EndRaster() override { return m_inner->EndRaster(); }
  void SendRasterRect(_TRasterPart* p) override { m_inner->SendRasterRect(p); }
  void QueryTextMethod(_TTextQuery* q) override { m_inner->QueryTextMethod(q); }
  void StartText(_TTextDescription* t, _TTextFont* f, const RECTL* c) override { m_inner->StartText(t, f, c); }
  LONG DrawDownloadedChar(DWORD c, const POINTL& p) override { return m_inner->DrawDownloadedChar(c, p); }
  void DownloadCharBitmap(_TGlyphRecord* g) override { m_inner->DownloadCharBitmap(g); }
  void DrawGlyphBitmap(_TRasterPart* g) override { m_inner->DrawGlyphBitmap(g); }
  LONG Reserved(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c) override { return m_inner->Reserved(a, b, c); }
  // From here on the job and page calls are answered without being forwarded, so they never appear
  // among the recorded calls and cannot upset a test that expects none.
  void SendNullData2Device() override {}
  void ReleaseDataDump() override {}
  BOOL StartPage(DWORD) override { return TRUE; }
  BOOL EndPage(DWORD, BOOL, BOOL) override { return TRUE; }

 private:
  CRecordingVirtualDevice* m_inner;
};

// Replaces the processor's device factories, so that the normal initialization ends at the
// recorder. The device pointer is borrowed: the processor creates and hands over only the wrapper
// around it.
class TestProcessor : public CPrintJobProcessor {
 public:
  TestProcessor(PDEVOBJ pdevobj, CRecordingVirtualDevice* device)
      : CPrintJobProcessor(pdevobj, nullptr), m_device(device) {}

 protected:
  std::unique_ptr<CDocumentVirtualDevice> NewOutputDevice(DWORD) override {
    return std::make_unique<CRecordingDocumentDevice>(m_device);
  }
  // No scaling device is supplied; Configure asserts that initialization still succeeds without
  // one.
  std::unique_ptr<CVirtualDevice> NewScalingDevice() override { return nullptr; }

 private:
  CRecordingVirtualDevice* m_device;
};

// What the core driver's own entry points were asked.
std::vector<std::string> g_unidrvCalls;

// The fake core driver entries note their call and draw nothing, so a pixel that changes was not
// changed by them. They are stored as untyped PFN values and called through the real function
// type, so their parameter lists must match the platform's exactly.
BOOL UnidrvBitBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*,
                  ROP4 rop4) {
  g_unidrvCalls.push_back("BitBlt " + devicetest::Hex(rop4));
  return TRUE;
}
// The stretch mode is recorded because the hook may pass on another one than it was given: the
// test below sends HALFTONE and expects mode 3.
BOOL UnidrvStretchBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                      POINTL*, ULONG iMode) {
  g_unidrvCalls.push_back("StretchBlt mode=" + std::to_string(iMode));
  return TRUE;
}
BOOL UnidrvPlgBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, POINTFIX*, RECTL*,
                  POINTL*, ULONG iMode) {
  g_unidrvCalls.push_back("PlgBlt mode=" + std::to_string(iMode));
  return TRUE;
}
BOOL UnidrvFillPath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
  g_unidrvCalls.push_back("FillPath");
  return TRUE;
}

// Right and bottom are exclusive and the origin is zero, so the same numbers serve as the width
// and height of the surface, 64 by 32 pixels.
constexpr RECTL kPage{0, 0, 64, 32};

// A job in object mode on a recording device with the given capabilities, and a surface of it.
class HookTest : public ::testing::Test {
 protected:
  // Brings up the whole chain in the order it depends on. The pass and type fields must be in the
  // record before DecideMode reads them, the mode must be decided before the virtual device is
  // initialized, and the drawing target takes its band only after that. Tests that change a mode
  // field later have to call DecideMode again.
  void Configure(DWORD caps, bool engineSurface) {
    device = std::make_unique<CRecordingVirtualDevice>(caps);
    devobj.dwSize = sizeof(devobj);
    processor = std::make_unique<TestProcessor>(&devobj, device.get());
    devobj.pdevOEM = processor.get();
    record()->m_bRenderPass = 1;
    record()->m_ePdlType = 5;
    DecideMode();
    ASSERT_TRUE(processor->BInitializeVirtualDevice());
    processor->GetDrawingTarget()->SetBandRect(kPage);
    target = std::make_unique<gditest::TestSurface>(BMF_24BPP, kPage.right, kPage.bottom);
    target->Fill(0xFFFFFF);
    target->Get()->dhpdev = reinterpret_cast<DHPDEV>(&devobj);
    // A null dhsurf leaves the surface to the engine; a set one makes it the device's own. The
    // hooks choose between drawing through the engine and refusing by this difference.
    if (!engineSurface) target->Get()->dhsurf = reinterpret_cast<DHSURF>(&devobj);
    // The set-up itself produces device calls, SetBandRect for one, and may log. Everything is
    // emptied here so that a test counts only what its own hook call caused.
    g_unidrvCalls.clear();
    device->TakeCalls();
    zlogtest::TakeProcessLog();
  }
  _TOemPdev* record() { return processor->GetJobConfig()->OemPdev(); }
  // The mode follows the record's pass and mode fields as a PDEV set-up or the pass escape decides it.
  void DecideMode() { processor->GetJobConfig()->DecideMode(); }
  // Fills one slot of the table from which the hooks fetch the core driver's entry points; a null
  // function makes the hook fall through to the engine.
  void SetUnidrv(ULONG index, void* function) { record()->m_apfnUnidrvHooks[index] = reinterpret_cast<PFN>(function); }
  // Looks for an exact match of hook name and message. Each call takes the whole log, whether or
  // not it finds the line, so a second call sees only what was logged after the first.
  bool Logged(const std::u16string& hook, const std::u16string& message) {
    for (const auto& line : zlogtest::TakeProcessLog())
      if (line.classAndMethod == hook && line.message == message) return true;
    return false;
  }
  // Counts the recorded calls that begin with the prefix and empties the record. An empty prefix
  // matches every call, so DeviceCalls("") == 0 means that the device was not touched since the
  // last reading.
  size_t DeviceCalls(const std::string& prefix) {
    const auto calls = device->TakeCalls();
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }

  // The declaration order matters: members are destroyed in reverse, so the processor goes before
  // the recorder it points to, and both go before the DEVOBJ the processor was built on.
  DEVOBJ devobj{};
  std::unique_ptr<CRecordingVirtualDevice> device;
  std::unique_ptr<TestProcessor> processor;
  std::unique_ptr<gditest::TestSurface> target;
};

// The ROP4 0xF0F0 has the raster operation 0xF0, the plain brush copy, in both its foreground and
// background byte, so the blit needs neither a source nor a mask and both can be null.
BOOL SolidBlit(SURFOBJ* pso, RECTL area, BRUSHOBJ* brush) {
  return OEMBitBlt(pso, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, brush, nullptr, 0xF0F0);
}

TEST(DriverHookTableTest, ListsTheHooksInThePlatformsOrder) {
  const ULONG indexes[kDriverHookCount] = {12, 19, 18, 20, 70, 69, 74, 71, 68, 23, 14, 15,
                                           16, 17, 31, 33, 32, 24, 35, 34, 58, 57, 37};
  const DRVFN* table = DriverHookTable();
  for (ULONG i = 0; i < kDriverHookCount; ++i) EXPECT_EQ(table[i].iFunc, indexes[i]) << i;
  // The loop pins only the index numbers. These spot checks at the first slot, at slot 17 (index
  // 24) and at the last slot pin the functions paired with them.
  EXPECT_EQ(table[0].pfn, reinterpret_cast<PFN>(OEMRealizeBrush));
  EXPECT_EQ(table[17].pfn, reinterpret_cast<PFN>(OEMEscape));
  EXPECT_EQ(table[22].pfn, reinterpret_cast<PFN>(OEMGetGlyphMode));
}

TEST_F(HookTest, SolidBlitIsFilledByAVectorDevice) {
  // On a device surface there is no engine fallback, so success here has to come from the vector
  // capability.
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, false);
  BRUSHOBJ* brush = standin::CreateSolidBrushObj(0x0000FF);
  EXPECT_TRUE(SolidBlit(target->Get(), {4, 4, 12, 10}, brush));
  const auto calls = device->TakeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().rfind("StartFillRects", 0), 0u);
  // Only the target rectangle is filled, not the whole band.
  EXPECT_NE(calls.front().find("rects=(4,4,12,10)"), std::string::npos) << calls.front();
  // This completes the proof that the device alone handled the blit: the core driver was not asked
  // as well.
  EXPECT_TRUE(g_unidrvCalls.empty());
  standin::DeleteBrushObj(brush);
}

TEST_F(HookTest, BlitWithoutTheDevicesCapabilityGoesToTheCoreDriverOrTheEngine) {
  // Without the vector capability a solid blit cannot become a device fill, and on an engine
  // surface that leaves the core driver first and the engine second.
  Configure(VDCAPS_RASTER, true);
  BRUSHOBJ* brush = standin::CreateSolidBrushObj(0x000000);
  SetUnidrv(INDEX_DrvBitBlt, reinterpret_cast<void*>(UnidrvBitBlt));
  EXPECT_TRUE(SolidBlit(target->Get(), {0, 0, 2, 2}, brush));
  EXPECT_EQ(g_unidrvCalls, std::vector<std::string>{"BitBlt 0xF0F0"});
  EXPECT_TRUE(Logged(u"OEMBitBlt", u"Exiting; calling UnidrvDrvBitBlt"));

  // With the slot cleared the same blit reaches the engine, which really draws: pixel (1,1) lies
  // inside the 2 by 2 area and turns black, while (3,3) keeps the white that Configure filled in.
  SetUnidrv(INDEX_DrvBitBlt, nullptr);
  EXPECT_TRUE(SolidBlit(target->Get(), {0, 0, 2, 2}, brush));
  EXPECT_EQ(standin::ReadPixel(target->Get(), 1, 1), 0u);
  EXPECT_EQ(standin::ReadPixel(target->Get(), 3, 3), 0xFFFFFFu);
  // Nothing has read the device record since Configure, so this covers both blits.
  EXPECT_EQ(DeviceCalls(""), 0u);
  standin::DeleteBrushObj(brush);
}

TEST_F(HookTest, DeviceSurfaceWithoutTheCapabilityIsRefused) {
  // The same missing capability as in the test before, but on the device's own surface. The engine
  // is no way out there, so the hook has to answer FALSE.
  Configure(VDCAPS_RASTER, false);
  BRUSHOBJ* brush = standin::CreateSolidBrushObj(0x000000);
  EXPECT_FALSE(SolidBlit(target->Get(), {0, 0, 2, 2}, brush));
  EXPECT_TRUE(Logged(u"OEMBitBlt", u"Exiting; Not Engine Surface hence returning false"));
  standin::DeleteBrushObj(brush);
}

TEST_F(HookTest, SourceOfAnUnknownFormatFailsValidation) {
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, false);
  gditest::TestSurface source(BMF_24BPP, 4, 4);
  // Only the format field is changed, after the surface was made; its size and pixels stay valid.
  // The refusal therefore comes from the format check, and it must come before the device is
  // reached.
  source.Get()->iBitmapFormat = 7;
  RECTL area{0, 0, 4, 4};
  POINTL origin{0, 0};
  EXPECT_FALSE(OEMCopyBits(target->Get(), source.Get(), nullptr, nullptr, &area, &origin));
  EXPECT_TRUE(Logged(u"OEMCopyBits", u"Validation failed."));
  EXPECT_EQ(DeviceCalls(""), 0u);
}

TEST_F(HookTest, CapturePassWithoutACaptureSurfaceDrawsNothing) {
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, false);
  // Configure has already decided the mode for the printing pass. Changing the field alone is not
  // enough; DecideMode has to run again to turn the job into a capture pass.
  record()->m_bRenderPass = 0;
  DecideMode();
  BRUSHOBJ* brush = standin::CreateSolidBrushObj(0x000000);
  // Cleared first, so that the error found afterwards is known to come from the hook.
  SetLastError(0);
  EXPECT_FALSE(SolidBlit(target->Get(), {0, 0, 2, 2}, brush));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(DeviceCalls(""), 0u);
  standin::DeleteBrushObj(brush);
}

TEST_F(HookTest, OwnBlitIsCutToItsDestination) {
  // A raster-only device surface makes the hook draw the bitmap itself instead of handing it on.
  Configure(VDCAPS_RASTER, false);
  gditest::TestSurface source(BMF_24BPP, 16, 16);
  // The destination is 4 by 3 pixels while the source is 16 by 16, so an uncut blit would spill
  // over it. The clipping that the call leaves on the drawing target must have exactly these
  // bounds.
  RECTL destination{10, 6, 14, 9};
  POINTL origin{0, 0};
  EXPECT_TRUE(OEMCopyBits(target->Get(), source.Get(), nullptr, nullptr, &destination, &origin));
  EXPECT_EQ(devicetest::Text(processor->GetDrawingTarget()->GetClipping().GetBounds()), devicetest::Text(destination));
  // Only a minimum is checked, because into how many parts the bitmap is split is not what this
  // test is about.
  EXPECT_GE(DeviceCalls("SendRasterRect"), 1u);
}

TEST_F(HookTest, StretchWithColorAdjustmentGoesToTheCoreDriverInColorOnColor) {
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, false);
  // The device has both capabilities and could take the bitmap; the non-null color adjustment
  // alone sends the call away from it.
  SetUnidrv(INDEX_DrvStretchBlt, reinterpret_cast<void*>(UnidrvStretchBlt));
  gditest::TestSurface source(BMF_24BPP, 4, 4);
  COLORADJUSTMENT adjustment{};
  RECTL destination{0, 0, 8, 8};
  RECTL sourceRect{0, 0, 4, 4};
  EXPECT_TRUE(OEMStretchBlt(target->Get(), source.Get(), nullptr, nullptr, nullptr, &adjustment, nullptr, &destination,
                            &sourceRect, nullptr, HALFTONE));
  // HALFTONE went in as mode 4 and arrives as 3, COLORONCOLOR, so the hook replaces the mode and
  // does not just pass it on.
  EXPECT_EQ(g_unidrvCalls, std::vector<std::string>{"StretchBlt mode=3"});
  EXPECT_EQ(DeviceCalls(""), 0u);
}

TEST_F(HookTest, ParallelogramBlitOfTheReaderApplicationWithAdjustmentGoesToTheCoreDriver) {
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, false);
  SetUnidrv(INDEX_DrvPlgBlt, reinterpret_cast<void*>(UnidrvPlgBlt));
  // Selects the application-specific branch of the hook, which the log line checked below
  // identifies.
  record()->m_dwApplicationId = 9;
  gditest::TestSurface source(BMF_24BPP, 4, 4);
  COLORADJUSTMENT adjustment{};
  // The corners are in 28.4 fixed point: 64 / 16 = 4 pixels, so the parallelogram is an upright 4
  // by 4 square of the same size as the source.
  POINTFIX corners[3] = {{0, 0}, {64, 0}, {0, 64}};
  RECTL sourceRect{0, 0, 4, 4};
  EXPECT_TRUE(OEMPlgBlt(target->Get(), source.Get(), nullptr, nullptr, nullptr, &adjustment, nullptr, corners,
                        &sourceRect, nullptr, HALFTONE));
  EXPECT_EQ(g_unidrvCalls, std::vector<std::string>{"PlgBlt mode=3"});
  EXPECT_TRUE(Logged(u"OEMPlgBlt", u"Exiting;calling UniDrvPlgBlt for Adobe Reader"));
}

TEST_F(HookTest, FillPathUnderARectangleListClipIsLeftToTheEngine) {
  Configure(VDCAPS_VECTOR | VDCAPS_ALTERNATEFILL | VDCAPS_WINDINGFILL, false);
  // The core driver entry is installed only to show that it is not used: g_unidrvCalls must stay
  // empty.
  SetUnidrv(INDEX_DrvFillPath, reinterpret_cast<void*>(UnidrvFillPath));
  CLIPOBJ* clip = EngCreateClip();
  // Two separate rectangles make the region's complexity FC_RECT4, which the assertion below
  // confirms, because a simpler clip would take another branch.
  const RECTL rects[2] = {{0, 0, 4, 4}, {8, 8, 12, 12}};
  standin::SetClipRegion(clip, rects, 2);
  ASSERT_EQ(clip->iFComplexity, FC_RECT4);
  SetLastError(0);
  // The null path and brush do no harm here, since the clip check returns before either is used.
  EXPECT_FALSE(OEMFillPath(target->Get(), nullptr, clip, nullptr, nullptr, 0x0D0D, FP_WINDINGMODE));
  // The untouched error code matters as much as the FALSE: a refusal without an error is what
  // makes the engine break the fill down itself.
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_TRUE(Logged(u"OEMFillPath", u"Exiting; returning FASLE after pco->iFComplexity check"));
  EXPECT_EQ(DeviceCalls(""), 0u);
  EXPECT_TRUE(g_unidrvCalls.empty());
  EngDeleteClip(clip);
}

TEST_F(HookTest, AlphaBlendOnTheDeviceSurfaceIsNotDrawn) {
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, false);
  gditest::TestSurface source(BMF_32BPP, 4, 4);
  RECTL area{0, 0, 4, 4};
  // E_NOTIMPL is not zero, so the answer is compared with the exact value and not merely tested as
  // false.
  EXPECT_EQ(OEMAlphaBlend(target->Get(), source.Get(), nullptr, nullptr, &area, &area, nullptr),
            static_cast<BOOL>(E_NOTIMPL));
  EXPECT_EQ(DeviceCalls(""), 0u);
}

TEST_F(HookTest, LineToOnTheDeviceStrokesTwoFixedPointsUntilTheDeviceIsDone) {
  Configure(VDCAPS_VECTOR, false);
  // The first end of the stroke asks for a replay and the second reports that the device is done,
  // so the hook has to start the same stroke twice.
  device->endAnswers = {VD_REPLAY, 0};
  BRUSHOBJ* brush = standin::CreateSolidBrushObj(0x000000);
  // The bounds are given with their corners reversed, which takes the hook through the exchange of
  // left with right and top with bottom.
  RECTL bounds{5, 5, 1, 1};
  EXPECT_TRUE(OEMLineTo(target->Get(), nullptr, brush, 1, 1, 5, 5, &bounds, 0x0D0D));
  const auto calls = device->TakeCalls();
  ASSERT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("StartStrokePath", 0) == 0; }),
            2);
  // The start point (1,1) reaches the device in 28.4 fixed point: 1 << 4 = 16.
  EXPECT_NE(calls.front().find("(16,16)"), std::string::npos) << calls.front();
  standin::DeleteBrushObj(brush);
}

TEST_F(HookTest, GlyphModeFollowsTheDevicesTextMethodForBitmapFonts) {
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, false);
  // Without a device and a font the answer is 0, before anything is looked up.
  EXPECT_EQ(OEMGetGlyphMode(nullptr, nullptr), 0u);
  FONTOBJ* font = standin::CreateFontObj(standin::DefaultFontFile(), 20, 0, 300);
  ASSERT_NE(font, nullptr);
  // The device is asked only about fonts that can return bitmaps, so the checks below would mean
  // nothing for a font without this flag.
  ASSERT_TRUE(FONTOBJ_pifi(font)->flInfo & FM_INFO_RETURNS_BITMAPS);
  const DHPDEV pdev = reinterpret_cast<DHPDEV>(&devobj);
  EXPECT_EQ(OEMGetGlyphMode(pdev, font), static_cast<ULONG>(FO_GLYPHBITS));
  // Reading the count also empties the record for the next question.
  EXPECT_EQ(DeviceCalls("QueryTextMethod"), 1u);
  device->queryTextMethod = TEXTOUTPUTMETHOD_VECTOR;
  EXPECT_EQ(OEMGetGlyphMode(pdev, font), static_cast<ULONG>(FO_PATHOBJ));
  // Simulated bold and outline fonts are paths without asking the device.
  device->TakeCalls();
  font->flFontType |= FO_SIM_BOLD;
  EXPECT_EQ(OEMGetGlyphMode(pdev, font), static_cast<ULONG>(FO_PATHOBJ));
  font->flFontType &= ~FO_SIM_BOLD;
  // With the bold flag taken back, the missing bitmap flag is now the only reason for the path
  // answer.
  FONTOBJ_pifi(font)->flInfo &= ~FM_INFO_RETURNS_BITMAPS;
  EXPECT_EQ(OEMGetGlyphMode(pdev, font), static_cast<ULONG>(FO_PATHOBJ));
  // One reading covers both questions above, the simulated bold font and the font without bitmaps.
  EXPECT_EQ(DeviceCalls("QueryTextMethod"), 0u);
  standin::DeleteFontObj(font);
}

TEST_F(HookTest, GradientOfAnUnknownModeIsRefusedAndOnAnEngineSurfaceDrawnByTheEngine) {
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, true);
  // Both corners are black, so any pixel the engine fills differs from the white surface.
  TRIVERTEX vertices[2] = {{0, 0, 0, 0, 0, 0}, {8, 8, 0, 0, 0, 0}};
  GRADIENT_RECT rect{0, 1};
  RECTL extents{0, 0, 8, 8};
  // The known modes are 0, 1 and 2, so 3 is the first one outside. Everything else in the call is
  // valid, which leaves the mode as the only reason for the refusal.
  EXPECT_FALSE(OEMGradientFill(target->Get(), nullptr, nullptr, vertices, 2, &rect, 1, &extents, nullptr, 3));
  EXPECT_TRUE(Logged(u"OEMGradientFill", u"Exiting"));
  EXPECT_TRUE(
      OEMGradientFill(target->Get(), nullptr, nullptr, vertices, 2, &rect, 1, &extents, nullptr, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(standin::ReadPixel(target->Get(), 2, 2), 0u);
  EXPECT_EQ(DeviceCalls(""), 0u);
}

TEST_F(HookTest, GradientOnTheDeviceSurfaceIsBlittedThroughItsMask) {
  Configure(VDCAPS_VECTOR | VDCAPS_RASTER, false);
  // Colors are 16 bits a channel: the gradient runs from red at the left edge to blue at the
  // right, across 7 by 3 pixels.
  TRIVERTEX vertices[2] = {{2, 2, 0xFF00, 0, 0, 0}, {9, 5, 0, 0, 0xFF00, 0}};
  GRADIENT_RECT rect{0, 1};
  RECTL extents{2, 2, 9, 5};
  EXPECT_TRUE(
      OEMGradientFill(target->Get(), nullptr, nullptr, vertices, 2, &rect, 1, &extents, nullptr, GRADIENT_FILL_RECT_H));
  // The raster call shows that the rendered gradient came back through the bitmap hook to the
  // device.
  EXPECT_GE(DeviceCalls("StartRaster"), 1u);
}

TEST_F(HookTest, StartPageOfASleekJobWithoutRenderingPassStartsNothing) {
  Configure(VDCAPS_RASTER, true);
  record()->m_bSleekMode = 1;
  record()->m_bRenderPass = 0;
  DecideMode();
  // A count other than zero is set beforehand, so that a reset would be noticed as well as an
  // increment. The state must still move on to page started.
  record()->m_dwPageCount = 3;
  EXPECT_TRUE(OEMStartPage(target->Get()));
  EXPECT_EQ(record()->m_dwPageCount, 3u);
  EXPECT_EQ(processor->GetState(), static_cast<DWORD>(JobState_PageStarted));
}

TEST_F(HookTest, DocumentHooksRefuseASurfaceWithoutProcessor) {
  Configure(VDCAPS_RASTER, true);
  // The surface still leads to the DEVOBJ, but the chain now ends there, as no processor hangs on
  // it.
  devobj.pdevOEM = nullptr;
  SetLastError(0);
  EXPECT_FALSE(OEMStartPage(target->Get()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(Logged(u"OEMStartPage", u"Exiting,pProc = NULL"));
  EXPECT_EQ(OEMEscape(target->Get(), ESCAPE_PAGES_PER_COPY, 0, nullptr, 0, nullptr), 0u);
  // The processor was built on this DEVOBJ, so the link is restored before the fixture takes both
  // down.
  devobj.pdevOEM = processor.get();
}

TEST_F(HookTest, EscapeThroughTheSurfaceStoresThePass) {
  Configure(VDCAPS_RASTER, true);
  // Preview enabled, the capture pass, 72 as resolution. Configure had set the pass to 1, so
  // finding 0 afterwards proves that the escape stored it.
  _TPPToRenderJobData pass{1, 0, 72};
  EXPECT_EQ(OEMEscape(target->Get(), ESCAPE_PP_TO_RENDER_JOB_DATA, sizeof(pass), &pass, 0, nullptr), 1u);
  EXPECT_EQ(record()->m_bRenderPass, 0);
  EXPECT_EQ(record()->m_dwPreviewResolution, 72u);
  EXPECT_TRUE(Logged(u"OEMEscape", u"Entering; escape = 3882"));
}

}  // namespace
