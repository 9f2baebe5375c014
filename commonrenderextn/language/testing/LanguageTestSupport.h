// Test support, included only by test programs and benchmarks: a job described field by field, an
// output sink whose bytes the test reads back, and the escape notation of the expected streams.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "OutputTestSupport.h"
#include "commonrenderextn/language/ILanguageJob.h"
#include "commonrenderextn/output/CDataDump.h"
#include "commonrenderextn/settings/JobMode.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/settings/TOemPdev.h"

namespace langtest {

// A job on a letter page at 300 dpi in object mode, nothing turned, no offset. The mode and the
// settings are read from the record the test fills, at each question.
class FakeJob : public ILanguageJob {
 public:
  FakeJob() : pdev(std::make_unique<_TOemPdev>()) {}

  void GetPageExtent(LONG* width, LONG* height) override {
    *width = pageWidth;
    *height = pageHeight;
  }
  void GetPrintableExtent(LONG* width, LONG* height) override {
    *width = printableWidth;
    *height = printableHeight;
  }
  void GetMarginsInDeviceUnits(LONG* left, LONG* right, LONG* top, LONG* bottom) override {
    *left = margins.left;
    *right = margins.right;
    *top = margins.top;
    *bottom = margins.bottom;
  }
  DWORD GetPageRotation() override { return rotation; }
  LONG GetResolution() override { return resolution; }
  LONG GetScaleFactor() override { return scaleFactor; }
  bool GetPageOffset(POINTL* offset) override {
    if (!hasPageOffset) return false;
    *offset = pageOffset;
    return true;
  }
  bool isNotFirstPageWithRMBPEnabled() override { return notFirstRmbpPage; }
  bool isLastPageInCopiesWithRMBPEnabled() override { return lastRmbpPageInCopies; }
  bool isRAWModeSpoolingEnabled() override { return rawSpooling; }
  const JobMode* Mode() override {
    if (!pdev) return nullptr;
    mode = JobMode::Of(*pdev);
    return &mode;
  }
  DWORD GetFilterQuality() override { return pdev ? pdev->m_dwFilterQuality : 0; }
  DWORD GetRasterCompression() override { return pdev ? pdev->m_eRasterCompression : 0; }
  DWORD GetPageCount() override { return pdev ? pdev->m_dwPageCount : 0; }
  DWORD GetPageBandCount() override { return pdev ? pdev->m_dwPageBandCount : 0; }
  DWORD GetDeviceResolution() override { return pdev ? pdev->m_dwDeviceResolution : 0; }
  bool IsRemoveMarginMode() override { return pdev && pdev->m_bRemoveMarginBWPages; }
  bool HasInputSourceMargins() override { return pdev && pdev->m_bInputSourceMargins; }
  bool HasCutter() override { return pdev && pdev->m_bCutterOption == 1; }
  bool IsMirrored() override { return pdev && pdev->m_bMirror; }
  bool CopiesByPageLanguage() override { return pdev && pdev->m_eCopiesMode == kCopiesByPageLanguage; }
  bool IsCollated() override { return pdev && pdev->m_bCollate; }
  void SetFirstPagePending() override {
    if (pdev) pdev->m_dwFirstPageFlag = kFirstPagePending;
  }

  LONG pageWidth = 2550, pageHeight = 3300;
  LONG printableWidth = 2550, printableHeight = 3300;
  struct {
    LONG left = 0, right = 0, top = 0, bottom = 0;
  } margins;
  DWORD rotation = 0;
  LONG resolution = 300;
  LONG scaleFactor = 1;
  bool hasPageOffset = false;
  POINTL pageOffset{0, 0};
  bool notFirstRmbpPage = false;
  bool lastRmbpPageInCopies = false;
  bool rawSpooling = false;
  std::unique_ptr<_TOemPdev> pdev;
  JobMode mode;
};

// A CDataDump whose bytes the test takes.
class RecordingSink {
 public:
  RecordingSink() : dump(&pdev, &helper) { dump.Open(); }

  // Everything written since the last call.
  std::string Take() {
    // Bytes the helper refused are missing from what is taken, which the test compares.
    static_cast<void>(dump.Flush());
    std::string bytes;
    for (const auto& block : helper.blocks) bytes.append(block.begin(), block.end());
    helper.blocks.clear();
    return bytes;
  }

  DEVOBJ pdev{};
  outputtest::CRecordingDriverHelper helper;
  CDataDump dump;
};

// One of the two writers of the object device on its own: its writes collected with their
// languages, the shared current position and the transparency mode kept here.
template <class Context>
class RecordingWriter : public Context {
 public:
  void WriteCommand(const void* bytes, DWORD length, DWORD language) override {
    out.append(static_cast<const char*>(bytes), length);
    languages |= 1u << language;
  }
  void SetCurrentPosition(const POINTL& point) override { position = point; }
  POINTL* GetCurrentPosition() override { return &position; }
  DWORD GetTransparencyMode() override { return transparency; }

  std::string Take() {
    std::string taken;
    taken.swap(out);
    return taken;
  }

  std::string out;
  DWORD languages = 0;  // bit n: a write in language n
  POINTL position{0, 0};
  DWORD transparency = 1;
};

// "\x1b" followed by the text: one escape sequence of the expected streams.
inline std::string Esc(const std::string& text) { return "\x1b" + text; }

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// The RTL image-data configuration block of direct colour by pixel, 8 bits a primary.
inline const std::string kDirect24 = Esc("*v6W") + Bytes({0x00, 0x03, 0x08, 0x08, 0x08, 0x08});

// Non-printing bytes as \xNN, so that a failed comparison shows where the streams part.
inline std::string Visible(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      text.push_back(static_cast<char>(c));
    } else {
      text += "\\x";
      text.push_back(kHex[c >> 4]);
      text.push_back(kHex[c & 15]);
    }
  }
  return text;
}

}  // namespace langtest
