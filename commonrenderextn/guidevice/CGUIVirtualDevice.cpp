/*
 * Turns the rasters of a job into rows of one PCL3GUI raster block per page. StartPage prepares
 * the writer, SetBandRect tells it how long a row is, and SendRasterRect passes on one band's
 * rows, opening the block with the page's first band and closing it when the job's band count is
 * reached. A closed flag, a band counter and a row count carry the block's state from band to
 * band. A row that cannot be sent does not stop the page: it sets a flag that EndPage turns into a
 * FALSE result.
 */
#include "commonrenderextn/guidevice/CGUIVirtualDevice.h"

#include <algorithm>
#include <cstdint>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/device/RasterPart.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/language/CJobSettingsLanguageJob.h"
#include "commonrenderextn/output/CDataDump.h"

namespace {

constexpr DWORD kRotated90 = CJobSettings::Rotation90;
constexpr BYTE kFormFeed = 0x0C;
// Ends the page's raster block.
constexpr char kEndRasterBlock[] = "0Y\x1b*rC";

DWORD RotationAngle(DWORD rotationCode) {
  switch (rotationCode) {
    case CJobSettings::Rotation90:
      return 90;
    case CJobSettings::Rotation180:
      return 180;
    case CJobSettings::Rotation270:
      return 270;
    default:
      return 0;
  }
}

}  // namespace

CGUIVirtualDevice::CGUIVirtualDevice(CJobSettings* jobSettings) : m_pJobSettings(jobSettings) {
  if (jobSettings) {
    // The device owns this adapter and m_pJob points at it, so the rest of the class reads either
    // kind of job through one pointer. With null settings m_pJob stays null, which StartPage and
    // EndPage test for.
    m_pOwnedJob = std::make_unique<CJobSettingsLanguageJob>(*jobSettings);
    m_pJob = m_pOwnedJob.get();
    // A job the context refuses is refused again, and answered, when a page starts.
    static_cast<void>(m_GUIMetaLang.Init(m_pJob));
  }
  m_dwCaps = VDCAPS_RASTER | VDCAPS_COLOR;
}

CGUIVirtualDevice::CGUIVirtualDevice(ILanguageJob* job) : m_pJob(job) {
  // A job the context refuses is refused again, and answered, when a page starts.
  if (job) static_cast<void>(m_GUIMetaLang.Init(job));
  m_dwCaps = VDCAPS_RASTER | VDCAPS_COLOR;
}

// Defined here because destroying the unique_ptr needs the complete CJobSettingsLanguageJob, which
// the header only forward-declares.
CGUIVirtualDevice::~CGUIVirtualDevice() = default;

void CGUIVirtualDevice::SetDataDump(CDataDump* dump) {
  CVirtualDevice::SetDataDump(dump);
  m_GUIMetaLang.SetDataDump(dump);
}

// On a page turned by 90 degrees a row runs along the band's height, otherwise along its width. A
// band 8 pixels across with a divisor of 2 and no left offset gives 4 pixels, so 12 bytes. An
// inverted rect counts as empty and a zero divisor as 1; the cap is the largest multiple of 3 a
// LONG holds, so no pixel is split.
void CGUIVirtualDevice::SetBandRect(const RECTL& rect) {
  CVirtualDevice::SetBandRect(rect);
  const bool rotated = m_GUIMetaLang.Rotation() == kRotated90;
  const int64_t across = rotated ? int64_t{rect.bottom} - rect.top : int64_t{rect.right} - rect.left;
  const int64_t divisor = int64_t{m_GUIMetaLang.FactorApplied()} * m_GUIMetaLang.Factor();
  const int64_t pixels = std::max<int64_t>(across, 0) / std::max<int64_t>(divisor, 1);
  const int64_t length = std::min<int64_t>(3 * (int64_t{m_GUIMetaLang.LeftOffset()} + pixels), INT32_MAX / 3 * 3);
  // The writer keeps the pixel data inside the row however the two lengths come.
  m_GUIMetaLang.SetRowLengths(static_cast<LONG>(length), static_cast<LONG>(length));
  // A buffer that cannot be had now is asked for again when a row is sent, which then fails.
  static_cast<void>(m_GUIMetaLang.EnsureReplicationBuffer());
}

// Vector drawing and text are not taken: the base device refuses them. Rasters are.
LONG CGUIVirtualDevice::StartRaster(_TRasterDescription* raster) {
  if (!raster) return 0;
  const DWORD rotation = m_pJob ? m_pJob->GetPageRotation() : 0;
  const DWORD mirror = m_pJob && m_pJob->IsMirrored() ? 1 : 0;
  raster->dwMask = 0;
  raster->dwRotation = RotationAngle(rotation);
  // A 90 degree turn swaps the axes, so the mirroring moves from X to Y; the other mirror field
  // stays as the caller set it.
  if (rotation == kRotated90) {
    raster->dwMirrorY = mirror;
  } else {
    raster->dwMirrorX = mirror;
  }
  // The writer reads 24-bit rows red first: the RGB code, whatever the source's byte order.
  raster->bFormat = _TDriverRasterFormat::k24BppRGB;
  raster->dwCache = 0;
  return 0;
}

LONG CGUIVirtualDevice::SetRasterSource(_TBitmapObjects*, _TBitmapObjects*, _TRasterDescription* raster) {
  m_pRaster = raster;
  return RASTER_SOURCE_ROWS;
}

LONG CGUIVirtualDevice::EndRaster() {
  m_pRaster = nullptr;
  return 0;
}

void CGUIVirtualDevice::OpenRasterBlock() {
  m_GUIMetaLang.StartRaster();
  // When this fails every row of the block is refused, and that fails the page.
  static_cast<void>(m_GUIMetaLang.InitCompression());
}

// The counter goes to 0 because CountBand adds one right after this call. EndPage has no such step
// and sets it to 1 itself.
void CGUIVirtualDevice::CloseRasterBlock() {
  m_GUIMetaLang.WriteCommand(kEndRasterBlock, sizeof(kEndRasterBlock) - 1);
  m_GUIMetaLang.ReleaseCompression();
  m_lBandCounter = 0;
  m_lRowsSent = 0;
  m_bRasterBlockClosed = 1;
}

// The counter holds the number of the band being finished, from 1. With two bands per page it
// steps to 2, then matches, closes the block, drops to 0 and returns to 1 for the next page.
// Without Mode() the block stays open until EndPage.
void CGUIVirtualDevice::CountBand() {
  if (m_pJob && m_pJob->Mode() && m_lBandCounter >= 0 &&
      static_cast<DWORD>(m_lBandCounter) == m_pJob->GetPageBandCount())
    CloseRasterBlock();
  if (m_lBandCounter < INT32_MAX) ++m_lBandCounter;
}

// A reader 2 pixels wide holds 6 bytes a row, so a read of 12 is refused before any row is sent.
BOOL CGUIVirtualDevice::RowFits(const _TRowReader& reader, LONG offsetBytes) {
  const int64_t available = 3 * int64_t{reader.lWidth};
  const int64_t read = int64_t{offsetBytes} + m_GUIMetaLang.DataLength();
  if (read <= available) return TRUE;
  ZLogMessage(LogLevel::Error, u"CGUIVirtualDevice::SendRasterRect", __LINE__,
              u"Rows of %ld pixels are shorter than the %lld bytes to send; the part is dropped.",
              static_cast<long>(reader.lWidth), static_cast<long long>(read));
  m_bPageFailed = TRUE;
  return FALSE;
}

void CGUIVirtualDevice::SendRows(_TRowReader* reader) {
  if (!RowFits(*reader, 0)) return;
  // The reader already stands on its first row, so NextRow comes after a row is sent. A refused
  // row marks the page and the loop goes on.
  for (const _TRasterRows* row = reader->lRowsLeft > 0 ? &reader->row : nullptr; row; row = reader->NextRow()) {
    if (!m_GUIMetaLang.SendRow(row->apbPlanes[0])) m_bPageFailed = TRUE;
  }
}

void CGUIVirtualDevice::SendTrimmedRows(_TRowReader* reader, const RECTL& margins, bool firstBand) {
  LONG width = 0, height = 0;
  m_pJob->GetPageExtent(&width, &height);
  // m_lRowsSent includes skipped rows and lives across bands, so it is a position down the page
  // that can be compared with the page height.
  const int64_t lastRow = int64_t{height} - margins.bottom;
  if (m_lRowsSent > lastRow) return;
  const LONG offset = 3 * margins.left;
  if (!RowFits(*reader, offset)) return;
  const _TRasterRows* row = reader->lRowsLeft > 0 ? &reader->row : nullptr;
  if (firstBand) {
    // The page's first band: its top margin rows are never printed.
    for (LONG skipped = 0; row && skipped < margins.top; ++skipped, row = reader->NextRow()) ++m_lRowsSent;
  }
  for (; row; row = reader->NextRow()) {
    if (!m_GUIMetaLang.SendRow(row->apbPlanes[0] + offset)) m_bPageFailed = TRUE;
    if (++m_lRowsSent > lastRow) break;
  }
}

void CGUIVirtualDevice::SendRasterRect(_TRasterPart* part) {
  if (!part) return;
  const bool trimming = m_pJob && m_pJob->HasInputSourceMargins();
  RECTL margins{};
  if (trimming) {
    m_pJob->GetMarginsInDeviceUnits(&margins.left, &margins.right, &margins.top, &margins.bottom);
    // Margins come from the job: never negative, never wider or taller than the part.
    const RECTL given = margins;
    const LONG across =
        std::max<LONG>(m_GUIMetaLang.Rotation() == kRotated90 ? part->lSourceHeight : part->lSourceWidth, 0);
    // Left is cut first and right to what remains, so the upper bound given to std::clamp never
    // falls below 0. With 4 pixels across, a left of 100000 becomes 4 and a right of -5 becomes 0.
    margins.left = std::clamp<LONG>(margins.left, 0, across);
    margins.right = std::clamp<LONG>(margins.right, 0, across - margins.left);
    margins.top = std::max<LONG>(margins.top, 0);
    margins.bottom = std::max<LONG>(margins.bottom, 0);
    if (given.left != margins.left || given.right != margins.right || given.top != margins.top ||
        given.bottom != margins.bottom) {
      ZLogMessage(LogLevel::Warning, u"CGUIVirtualDevice::SendRasterRect", __LINE__,
                  u"Margins (%ld, %ld, %ld, %ld) cut to (%ld, %ld, %ld, %ld).", static_cast<long>(given.left),
                  static_cast<long>(given.right), static_cast<long>(given.top), static_cast<long>(given.bottom),
                  static_cast<long>(margins.left), static_cast<long>(margins.right), static_cast<long>(margins.top),
                  static_cast<long>(margins.bottom));
    }
    const int64_t x = int64_t{part->lSourceWidth} - margins.left - margins.right;
    const int64_t y = int64_t{part->lSourceHeight} - margins.bottom;
    m_GUIMetaLang.SetRowExtent(static_cast<LONG>(std::clamp<int64_t>(x, 0, INT32_MAX)),
                               static_cast<LONG>(std::clamp<int64_t>(y, 0, INT32_MAX)));
  } else {
    m_GUIMetaLang.SetRowExtent(part->lSourceWidth, part->lSourceHeight);
  }
  // Read before the flag is cleared, because SendTrimmedRows must still know that this is the
  // page's first band. The row extent is already set when the block opens.
  const bool firstBand = m_bRasterBlockClosed != 0;
  if (firstBand) {
    OpenRasterBlock();
    m_bRasterBlockClosed = 0;
  }
  if (part->pRows) {
    _TRowReader reader;
    StartRowReader(&reader, part->pRows);
    if (trimming) {
      SendTrimmedRows(&reader, margins, firstBand);
    } else {
      SendRows(&reader);
    }
    m_GUIMetaLang.Flush();
  }
  // Counted even when the part had no rows or was dropped; otherwise the block would close a band
  // late.
  CountBand();
}

void CGUIVirtualDevice::SendNullData2Device() {
  ZLogMessage(LogLevel::Verbose, u"CGUIMetaLang::SendNullData2Device", __LINE__, u"Entering");
  static const BYTE kZeros[8] = {};
  for (DWORD i = 0; i < kNullDataBlocks; ++i) m_GUIMetaLang.WriteCommand(kZeros, sizeof(kZeros));
  ZLogMessage(LogLevel::Verbose, u"CGUIMetaLang::SendNullData2Device", __LINE__, u"Exiting");
}

void CGUIVirtualDevice::ReleaseDataDump() { m_GUIMetaLang.SetDataDump(nullptr); }

BOOL CGUIVirtualDevice::StartPage(DWORD) {
  if (!m_pJob || !m_GUIMetaLang.Init(m_pJob)) return FALSE;
  m_GUIMetaLang.StartPage(m_pJob);
  m_bPageFailed = FALSE;
  return TRUE;
}

BOOL CGUIVirtualDevice::EndPage(DWORD, BOOL removeMarginBetweenPages, BOOL) {
  if (!m_pJob) {
    Refuse(u"CGUIVirtualDevice::EndPage", __LINE__, ERROR_INVALID_DATA, u"jobSettings is NULL");
    return FALSE;
  }
  if (!m_bRasterBlockClosed) {
    // The page's band count was never reached: the block still ends before the page does.
    ZLogMessage(LogLevel::Warning, u"CGUIVirtualDevice::EndPage", __LINE__,
                u"The raster block is still open after %ld bands; it is ended here.",
                static_cast<long>(m_lBandCounter - 1));
    CloseRasterBlock();
    m_lBandCounter = 1;
  }
  if (!removeMarginBetweenPages) {
    m_GUIMetaLang.WriteCommand(&kFormFeed, 1);
  } else if (m_pJob->isLastPageInCopiesWithRMBPEnabled()) {
    m_GUIMetaLang.WriteCommand(&kFormFeed, 1);
    m_pJob->SetFirstPagePending();
  }
  // Tested last, so a failed page still gets its block end and any form feed due. Clearing the
  // flag keeps the failure from the next page.
  if (m_bPageFailed) {
    ZLogMessage(LogLevel::Error, u"CGUIVirtualDevice::EndPage", __LINE__, u"Rows of the page could not be sent.");
    m_bPageFailed = FALSE;
    return FALSE;
  }
  return TRUE;
}
