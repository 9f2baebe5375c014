// Test support, included only by test programs: the job processor of a job on the sample printer
// with recording devices, from EnablePDEV on, in object mode and in raster mode, and the platform's
// page calls it makes, in one log.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DeviceTestSupport.h"
#include "JobTestSupport.h"
#include "ProcessorTestSupport.h"
#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"

namespace processortest {

// An output device that lists its page calls and band rectangles; it refuses the drawing calls but
// a raster, which it takes as the answer says (0 refuses it) without reading its rows.
class RecordingDocumentDevice : public CDocumentVirtualDevice {
 public:
  explicit RecordingDocumentDevice(std::vector<std::string>* log) : m_log(log) { m_dwCaps = 0x1FF; }

  void SendNullData2Device() override { m_log->push_back("null data"); }
  void ReleaseDataDump() override { m_log->push_back("release data dump"); }
  BOOL StartPage(DWORD page) override {
    m_log->push_back("start page " + std::to_string(page));
    return startPageAnswer;
  }
  BOOL EndPage(DWORD copies, BOOL removeMargins, BOOL printArea) override {
    m_log->push_back("end page copies=" + std::to_string(copies) + " rmbp=" + std::to_string(removeMargins) +
                     " area=" + std::to_string(printArea));
    return endPageAnswer;
  }
  LONG SetRasterSource(_TBitmapObjects*, _TBitmapObjects*, _TRasterDescription*) override { return rasterAnswer; }
  void SetBandRect(const RECTL& rect) override {
    CVirtualDevice::SetBandRect(rect);
    m_log->push_back("band " + devicetest::Text(rect));
  }

  BOOL startPageAnswer = TRUE;
  BOOL endPageAnswer = TRUE;
  LONG rasterAnswer = 1;

 private:
  std::vector<std::string>* m_log;
};

// The platform's own page calls, counted.
inline std::vector<std::string>* g_unidrvLog = nullptr;
inline BOOL UnidrvStartPage(SURFOBJ*) {
  g_unidrvLog->push_back("unidrv start page");
  return TRUE;
}
inline BOOL UnidrvSendPage(SURFOBJ*) {
  g_unidrvLog->push_back("unidrv send page");
  return TRUE;
}

// The processor with recording devices, writes kept one entry each in the same log.
class TestProcessor : public CPrintJobProcessor {
 public:
  TestProcessor(PDEVOBJ pdev, IPrintOemDriverUni* helper, std::vector<std::string>* log)
      : CPrintJobProcessor(pdev, helper), m_log(log) {}

  BOOL WritePrinter(const void* bytes, DWORD length) override {
    if (failWrites) return FALSE;
    if (bytes && length) m_log->push_back("write " + std::string(static_cast<const char*>(bytes), length));
    return TRUE;
  }

  RecordingDocumentDevice* output = nullptr;
  devicetest::CRecordingVirtualDevice* scaling = nullptr;
  CVirtualDevice* wrapped = nullptr;
  bool failWrites = false;
  std::vector<std::string> launches;
  std::u16string webAddress;
  BOOL utilityTakesUuid = FALSE;

 protected:
  std::unique_ptr<CDocumentVirtualDevice> NewOutputDevice(DWORD) override {
    auto device = std::make_unique<RecordingDocumentDevice>(m_log);
    output = device.get();
    return device;
  }
  std::unique_ptr<CVirtualDevice> NewScalingDevice() override {
    auto device = std::make_unique<devicetest::CRecordingVirtualDevice>();
    scaling = device.get();
    return device;
  }
  void WrapInScalingDevice(CVirtualDevice*, CVirtualDevice* inner) override { wrapped = inner; }
  void LaunchJobWebPage(HANDLE, DWORD, LPCWSTR address, DWORD mode) override {
    launches.push_back("web page mode " + std::to_string(mode));
    webAddress = address;
  }
  BOOL PrinterUtilityTakesJobUuid() override { return utilityTakesUuid; }

 private:
  std::vector<std::string>* m_log;
};

inline std::vector<BYTE> RawList(std::initializer_list<std::pair<LONG, LONG>> entries) {
  std::vector<BYTE> block(4 + 8 * entries.size(), 0);
  const DWORD count = static_cast<DWORD>(entries.size());
  std::memcpy(block.data(), &count, 4);
  size_t at = 4;
  for (const auto& [id, scope] : entries) {
    std::memcpy(block.data() + at, &id, 4);
    std::memcpy(block.data() + at + 4, &scope, 4);
    at += 8;
  }
  return block;
}

class ProcessorLifecycleTest : public jobtest::PrinterWithRollsTest {
 protected:
  void SetUp() override {
    PrinterWithRollsTest::SetUp();
    g_unidrvLog = &log;
    settings = jobtest::JobSettings();
    settings.data[0] = RawList({{1, 0}, {84, 1}, {28, 2}, {32, 5}});
  }
  void TearDown() override {
    processor.reset();
    g_unidrvLog = nullptr;
    PrinterWithRollsTest::TearDown();
  }

  // EnablePDEV's part of the processor: settings read from the devmode, devices chosen.
  void Enable() {
    devmode.Write(settings);
    pdev = rendertest::PdevOf(devmode, printer);
    processor = std::make_unique<TestProcessor>(&pdev, &helper, &log);
    CCrZoruSettingsManager manager;
    ASSERT_TRUE(manager.Init(&pdev));
    processor->VInitJobProcessor(&gdi, &devinfo, &unidrv, &manager, 5);
    record = processor->GetOemPdev();
    ASSERT_NE(record, nullptr);
    record->m_eJobHeaderInfo = 0;  // no common header: it reads the spooler's job
    record->m_eMarginsPolicy = 1;
    log.clear();
  }

  // What the hooks do around the processor for one page.
  void Page() {
    ++record->m_dwPageCount;
    ASSERT_TRUE(processor->BStartPage(&surface));
    processor->SetState(JobState_PageStarted);
    EXPECT_TRUE(processor->BSendPage(&surface));
    processor->SetState(JobState_BetweenPages);
  }
  void StartDocument() {
    ASSERT_TRUE(processor->BEnableSurface(&surface));
    ASSERT_TRUE(processor->BStartDoc(u"doc", 7));
    processor->SetState(JobState_BetweenPages);
    log.clear();
  }

  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
  }

  rendertest::TestDevmode devmode;
  rendertest::Settings settings;
  DEVOBJ pdev{};
  outputtest::CRecordingDriverHelper helper;
  DRVFN unidrvFunctions[2] = {{INDEX_DrvStartPage, reinterpret_cast<PFN>(&UnidrvStartPage)},
                              {INDEX_DrvSendPage, reinterpret_cast<PFN>(&UnidrvSendPage)}};
  DRVENABLEDATA unidrv{0x10000, 2, unidrvFunctions};
  GDIINFO gdi = processortest::LetterGdiInfo();
  DEVINFO devinfo{};
  SURFOBJ surface = [] {
    SURFOBJ s{};
    s.dhsurf = reinterpret_cast<DHSURF>(1);  // a device-managed surface: object mode
    s.iType = STYPE_DEVICE;
    return s;
  }();
  std::vector<std::string> log;
  std::unique_ptr<TestProcessor> processor;
  _TOemPdev* record = nullptr;
};

// Raster mode: frame buffer as the drawing target, bands cut from the platform's surface.
class SleekProcessorTest : public ProcessorLifecycleTest {
 protected:
  void SetUp() override {
    ProcessorLifecycleTest::SetUp();
    settings.enums[EKeyEnum_LfSendJobAsBitmap] = 2;
    band.iType = STYPE_BITMAP;
  }
  // The platform's band surface of 300 rows across the page, over the given bits.
  void BandOver(std::vector<BYTE>& bits) {
    band.sizlBitmap = {2550, 300};
    band.pvBits = band.pvScan0 = bits.data();
    band.lDelta = 2550 * 3;
    band.cjBits = static_cast<ULONG>(bits.size());
    band.iBitmapFormat = BMF_24BPP;
  }
  // A 600-row page on the band surface: its two bands, the second ending the page.
  void BothBandsOfAPage() {
    ++record->m_dwPageCount;
    ASSERT_TRUE(processor->BStartPage(&band));
    processor->SetState(JobState_PageStarted);
    POINTL origin = {0, 0};
    ASSERT_TRUE(processor->BStartBanding(&band, &origin));
    Take();
    ASSERT_TRUE(processor->BNextBand(&band, &origin));
    EXPECT_EQ(origin.y, 300);
    ASSERT_TRUE(processor->BNextBand(&band, &origin));
    EXPECT_EQ(origin.x, -1);
    EXPECT_EQ(origin.y, -1);
  }
  // A 600-dpi device the platform renders for at 300 dpi at most, with a page of the given pixels.
  void HalfResolutionPage(ULONG width, ULONG height) {
    settings.dwords[331] = 600;  // device resolution
    settings.dwords[332] = 300;  // the most the platform renders at
    gdi.ulLogPixelsX = gdi.ulLogPixelsY = 600;
    gdi.ulHorzRes = width;
    gdi.ulVertRes = height;
    Enable();
  }
  SURFOBJ band{};
};

}  // namespace processortest
