#include "PrintProcessorPlayback.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace unidrv {

namespace {

// Fields of the record, little-endian DWORDs at these offsets.
constexpr size_t kScaleMode = 8;
constexpr size_t kScalingPercentage = 24;
constexpr size_t kMediaWidth = 28;  // units of 100 micrometres
constexpr size_t kMediaHeight = 32;
constexpr size_t kPaperHeight = 36;  // micrometres
constexpr size_t kPaperWidth = 40;
constexpr size_t kRotationResult = 44;
constexpr size_t kPrintingOrderSupported = 64;
constexpr size_t kPreviewPass = 868;
constexpr size_t kBanded = 1988;
constexpr size_t kReversePrintingOrder = 1992;
constexpr size_t kRotationCode = 2020;

constexpr DWORD kFitToMedia = 2;
constexpr DWORD kUnscaled = 100;
// The rotation is left to the device (the print processor), not drawn by the plug-in.
constexpr DWORD kTurnedByDevice = 2;
// The rotation codes of a quarter, a half and three quarters of a turn.
constexpr DWORD kQuarterTurn = 3;
constexpr DWORD kHalfTurn = 4;
constexpr DWORD kThreeQuarterTurn = 6;
constexpr DWORD kMicronsPerRecordUnit = 100;
constexpr double kMicronsPerInch = 25400;

// The plug-in's private block at the end of the devmode: its size, its signature and its flags
// word, whose bit 0 asks for the paper printed on rather than the document's.
constexpr size_t kPrivateBlockBytes = 4196;
constexpr size_t kSignatureOffset = 4;
constexpr DWORD kSignature = 0x51585549;
constexpr size_t kFlagsOffset = 100;
constexpr DWORD kKeepTargetFlag = 0x1;
constexpr DWORD kRenderPassFlag = 0x4;

DWORD At(const std::vector<BYTE>& bytes, size_t offset) {
  DWORD value = 0;
  if (offset + sizeof(value) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

// The quarter turns the record leaves to the print processor.
int QuarterTurnsOf(const std::vector<BYTE>& record) {
  if (At(record, kRotationResult) != kTurnedByDevice) return 0;
  switch (At(record, kRotationCode)) {
    case kQuarterTurn:
      return 1;
    case kHalfTurn:
      return 2;
    case kThreeQuarterTurn:
      return 3;
    default:
      return 0;
  }
}

// The devmode with the flag set in the plug-in's private block at its end; unchanged without one.
std::vector<BYTE> WithBlockFlag(std::vector<BYTE> devmode, DWORD flag) {
  if (devmode.size() < sizeof(DEVMODEW)) return devmode;
  const auto* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
  const size_t end = size_t{publicPart->dmSize} + publicPart->dmDriverExtra;
  if (publicPart->dmDriverExtra < kPrivateBlockBytes || end > devmode.size()) return devmode;
  BYTE* block = devmode.data() + end - kPrivateBlockBytes;
  DWORD signature = 0;
  std::memcpy(&signature, block + kSignatureOffset, sizeof(signature));
  if (signature != kSignature) return devmode;
  DWORD flags = 0;
  std::memcpy(&flags, block + kFlagsOffset, sizeof(flags));
  flags |= flag;
  std::memcpy(block + kFlagsOffset, &flags, sizeof(flags));
  return devmode;
}

}  // namespace

PrintProcessorPlayback PrintProcessorPlayback::FromRecord(const std::vector<BYTE>& record, const DEVMODEW* devmode) {
  PrintProcessorPlayback playback;
  if (record.size() < RecordBytes) return playback;
  playback.m_quarterTurns = QuarterTurnsOf(record);
  playback.m_previewPass = At(record, kPreviewPass) != 0;
  // A printer that takes the printing order gets it in the job language of a job drawn as objects,
  // and turns the order itself; otherwise the pages are played in the order asked.
  const bool printerOrders = At(record, kPrintingOrderSupported) != 0 && At(record, kBanded) != 1;
  playback.m_lastPageFirst = At(record, kReversePrintingOrder) != 0 && !printerOrders;
  playback.m_stamp = PrintProcessorStamp::FromRecord(record);
  // A job drawn as objects with a preview pass is enlarged or reduced by the driver itself in its
  // printing pass; only its turn is played.
  if (At(record, kBanded) != 1 && playback.m_previewPass) return playback;
  const DWORD percentage = At(record, kScalingPercentage);
  if (percentage != kUnscaled && percentage != 0) {
    playback.m_across = playback.m_along = percentage / 100.0;
  } else if (At(record, kScaleMode) == kFitToMedia) {
    const double mediaWidth = static_cast<double>(At(record, kMediaWidth)) * kMicronsPerRecordUnit;
    const double mediaHeight = static_cast<double>(At(record, kMediaHeight)) * kMicronsPerRecordUnit;
    const double paperWidth = At(record, kPaperWidth), paperHeight = At(record, kPaperHeight);
    // A paper no page can have (beyond what a size in micrometres holds) is not fitted onto.
    constexpr double kMostMicrons = std::numeric_limits<LONG>::max();
    if (mediaWidth > 0 && mediaHeight > 0 && paperWidth > 0 && paperHeight > 0 && paperWidth <= kMostMicrons &&
        paperHeight <= kMostMicrons) {
      const bool landscape =
          devmode != nullptr && (devmode->dmFields & DM_ORIENTATION) && devmode->dmOrientation == DMORIENT_LANDSCAPE;
      playback.m_across = landscape ? mediaHeight / paperHeight : mediaWidth / paperWidth;
      playback.m_along = landscape ? mediaWidth / paperWidth : mediaHeight / paperHeight;
      playback.m_fitted = true;
      const auto width = static_cast<LONG>(paperWidth), height = static_cast<LONG>(paperHeight);
      playback.m_pageMicrons = landscape ? SIZEL{height, width} : SIZEL{width, height};
    }
  }
  return playback;
}

PrintProcessorPlayback PrintProcessorPlayback::Ask(PFN_DrvEscape escape, SURFOBJ* surface, const DEVMODEW* devmode) {
  std::vector<BYTE> record(RecordBytes, 0);
  if (escape == nullptr || escape(surface, EscapeJobData, 0, nullptr, RecordBytes, record.data()) == 0) {
    return PrintProcessorPlayback();
  }
  return FromRecord(record, devmode);
}

std::vector<BYTE> PrintProcessorPlayback::TargetDevmode(std::vector<BYTE> devmode) {
  return WithBlockFlag(std::move(devmode), kKeepTargetFlag);
}

std::vector<BYTE> PrintProcessorPlayback::PrintingPassDevmode(std::vector<BYTE> devmode) {
  return WithBlockFlag(std::move(devmode), kRenderPassFlag);
}

std::vector<BYTE> PrintProcessorPlayback::PlayingDevmode(std::vector<BYTE> devmode) const {
  if (PlaysOnTarget()) devmode = TargetDevmode(std::move(devmode));
  if (!TurnsPaper() || devmode.size() < sizeof(DEVMODEW)) return devmode;
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  const bool landscape = (publicPart->dmFields & DM_ORIENTATION) && publicPart->dmOrientation == DMORIENT_LANDSCAPE;
  publicPart->dmFields |= DM_ORIENTATION;
  publicPart->dmOrientation = landscape ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  return devmode;
}

XFORM PrintProcessorPlayback::World(const Sheet& sheet) const {
  if (!m_fitted || sheet.dpiX <= 0 || sheet.dpiY <= 0) return Turned(sheet.paper, m_across, m_along);
  // The document's paper in the device's pixels, turned as it will lie.
  double pageAcross = m_pageMicrons.cx * static_cast<double>(sheet.dpiX) / kMicronsPerInch;
  double pageAlong = m_pageMicrons.cy * static_cast<double>(sheet.dpiY) / kMicronsPerInch;
  if (TurnsPaper()) std::swap(pageAcross, pageAlong);
  if (pageAcross <= 0 || pageAlong <= 0) return Turned(sheet.paper, m_across, m_along);
  const double factor = std::min(sheet.printable.cx / pageAcross, sheet.printable.cy / pageAlong);
  XFORM world = Turned(sheet.paper, factor, factor);
  // Where the turned page's corners land, then the page moved to the middle of the printable area.
  const double unturnedAcross = TurnsPaper() ? pageAlong : pageAcross;
  const double unturnedAlong = TurnsPaper() ? pageAcross : pageAlong;
  double left = world.eDx, top = world.eDy;
  for (const auto& [x, y] : {std::pair{unturnedAcross, 0.0}, {0.0, unturnedAlong}, {unturnedAcross, unturnedAlong}}) {
    left = std::min(left, x * world.eM11 + y * world.eM21 + world.eDx);
    top = std::min(top, x * world.eM12 + y * world.eM22 + world.eDy);
  }
  world.eDx += static_cast<FLOAT>(sheet.printableOrigin.x + (sheet.printable.cx - factor * pageAcross) / 2 - left);
  world.eDy += static_cast<FLOAT>(sheet.printableOrigin.y + (sheet.printable.cy - factor * pageAlong) / 2 - top);
  return world;
}

XFORM PrintProcessorPlayback::Turned(SIZEL paper, double acrossFactor, double alongFactor) const {
  const auto across = static_cast<FLOAT>(acrossFactor), along = static_cast<FLOAT>(alongFactor);
  const auto width = static_cast<FLOAT>(paper.cx), length = static_cast<FLOAT>(paper.cy);
  switch (m_quarterTurns) {
    case 1:  // the page's left edge along the paper's bottom
      return XFORM{0, -across, along, 0, 0, length};
    case 2:
      return XFORM{-across, 0, 0, -along, width, length};
    case 3:  // the page's left edge along the paper's top
      return XFORM{0, across, -along, 0, width, 0};
    default:
      return XFORM{across, 0, 0, along, 0, 0};
  }
}

}  // namespace unidrv
