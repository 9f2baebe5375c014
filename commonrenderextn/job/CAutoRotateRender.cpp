/*
 * Decides whether a job's page is turned to suit the rolls in the printer. Init translates the
 * private record into the engine's input, adds the rolls the printer reports, lets the engine
 * evaluate them and writes the chosen roll width back into the record. GetRotateDecision then
 * combines three things Init left behind: a turn forced by the selected input, whether the
 * settings had roll widths, and the engine's own result. Init therefore has to run before the
 * decision means anything.
 */
#include "commonrenderextn/job/CAutoRotateRender.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/hostio/CHstIOWrapper.h"
#include "common/printer/CPrinterService.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/settings/SaturatedLong.h"

namespace {

constexpr LPCWSTR kInit = u"CAutoRotateRender::Init";
constexpr DWORD kInputAutomatic = 0;
constexpr DWORD kInputTurning = 2;
constexpr DWORD kInputIndexedRoll = 3;
constexpr LONG kMicronsPerInch = 25400;

// Copies at most capacity - 1 characters and ends the text with a zero, so capacity must be at
// least 1. The source may lack a terminator: reading stops at sourceCapacity.
void CopyText(WCHAR* destination, size_t capacity, const WCHAR* source, size_t sourceCapacity) {
  size_t length = 0;
  while (length + 1 < capacity && length < sourceCapacity && source[length] != 0) {
    destination[length] = source[length];
    ++length;
  }
  destination[length] = 0;
}

// The roll widths of the ";"-separated text, empty pieces skipped.
void ParseRollWidths(const WCHAR* text, CAutoRotateInputInfo* input) {
  WCHAR buffer[CAutoRotateInputInfo::RollWidthCapacity] = {};
  CopyText(buffer, CAutoRotateInputInfo::RollWidthCapacity, text, OEMPDEV_TEXT_CHARS);
  input->m_dwRollWidthCount = 0;
  const WCHAR* piece = buffer;
  while (*piece != 0 && input->m_dwRollWidthCount < CAutoRotateInputInfo::RollWidthCapacity) {
    const WCHAR* end = piece;
    while (*end != 0 && *end != u';') ++end;
    if (end != piece) {
      // A piece can be no longer than buffer's text, which leaves room for a terminator, and
      // number has the same size. The piece therefore fits and stays zero-terminated for _wtoi.
      // For example "914400;;1117600" stores 914400 and 1117600, and the empty piece between them
      // adds nothing.
      WCHAR number[CAutoRotateInputInfo::RollWidthCapacity] = {};
      std::copy(piece, end, number);
      input->m_adwRollWidths[input->m_dwRollWidthCount++] = static_cast<DWORD>(_wtoi(number));
    }
    // Steps over the separator, or stays on the terminator so that the outer loop ends.
    piece = *end == u';' ? end + 1 : end;
  }
}

}  // namespace

CAutoRotateRender::CAutoRotateRender()
    : m_wOrientation(1), m_bForcedRotation(FALSE), m_bApplied(FALSE), m_dwMediaCount(0) {}

CAutoRotateRender::~CAutoRotateRender() = default;

// 44 is taken as inches and gives 44 * 25400 = 1117600, while 1117600 itself passes through as
// micrometres. At the limit the product is 25400000, well inside a LONG; larger inputs are cut to
// the LONG range by SaturatedLong.
LONG CAutoRotateRender::MaxWidthMicrons(DWORD maxPaperWidth) {
  // The settings give inches; a value no printer's width in inches reaches is already micrometres.
  if (maxPaperWidth <= MaxPaperWidthInchesLimit) return static_cast<LONG>(maxPaperWidth) * kMicronsPerInch;
  return SaturatedLong(maxPaperWidth);
}

void CAutoRotateRender::FillInputFromRecord(const _TOemPdev& record, DWORD languageType, CAutoRotateInputInfo* input) {
  const bool postScript = languageType == kPdlPostScript;
  // The condition groups as (postScript || portrait) ? 1 : 2, so a PostScript job counts as
  // portrait whatever the record says.
  input->m_wOrientation = postScript || record.m_eOrientation == kOrientationPortrait ? 1 : 2;
  input->m_lRotationOption = SaturatedLong(record.m_dwRotationOption);
  // The roll width is passed on only for a non-PostScript job with the automatic option and
  // m_bRollWidthAutoRotate off. In the other cases the engine sees 0.
  input->m_lRollWidthForAutoRotate =
      !postScript && input->m_lRotationOption == kRotationOptionAutomatic && !record.m_bRollWidthAutoRotate
          ? SaturatedLong(record.m_dwAutoRotateRollWidth)
          : 0;
  input->m_lInputSourceOptionId = SaturatedLong(record.m_dwInputSourceOption);
  WCHAR sourceNumber[OEMPDEV_TEXT_CHARS] = {};
  CopyText(sourceNumber, OEMPDEV_TEXT_CHARS, record.m_wszMediaId, OEMPDEV_TEXT_CHARS);
  input->m_lSourceNumber = _wtoi(sourceNumber);
  input->m_lPaperWidth = SaturatedLong(record.m_dwPaperWidthMicrons);
  input->m_lPaperHeight = SaturatedLong(record.m_dwPaperHeightMicrons);
  // A media side of 0 means none was given, and the paper's side stands in for it. Width and
  // height are replaced independently.
  input->m_lMediaWidth =
      record.m_dwMediaWidthMicrons != 0 ? SaturatedLong(record.m_dwMediaWidthMicrons) : input->m_lPaperWidth;
  input->m_lMediaHeight =
      record.m_dwMediaHeightMicrons != 0 ? SaturatedLong(record.m_dwMediaHeightMicrons) : input->m_lPaperHeight;
  input->m_lScaling = SaturatedLong(record.m_dwScalingPercentage);
  input->m_lMaxWidth = MaxWidthMicrons(record.m_dwMaxPaperWidth);
  input->m_lWidthTolerance = SaturatedLong(record.m_dwAutoRotateWidthTolerance);
  input->m_lWidthOffset = SaturatedLong(record.m_dwAutoRotateWidthOffset);
  input->m_dwAutoRotate = record.m_bAutoRotateEnabled ? 1 : 0;
  input->m_lDefaultSourceNumber = SaturatedLong(record.m_dwAnyRollMediaType);
  input->m_lAutoSelectInputOption = SaturatedLong(record.m_dwAnyRollInputOption);
  ParseRollWidths(record.m_wszRollWidths, input);
  // The media fields start empty here; TakeRollsFromPrinter fills them, so it has to run after
  // this method.
  input->m_dwMediaUpdated = 0;
  input->m_dwMediaCount = 0;
  input->m_wszPaperSource[0] = 0;
}

DWORD CAutoRotateRender::Init(_TOemPdev* pOemPdev, HANDLE hPrinter, DWORD languageType) {
  if (!pOemPdev || !hPrinter) {
    Refuse(kInit, __LINE__, ERROR_INVALID_DATA, u"pOemPdev or hPrinter is NULL");
    return ZORU_FAILURE;
  }
  return CaughtAs(
      kInit, __LINE__, LogLevel::Exception, u"General Exception caught and the value returned is ZORU_ERROR_FAIL",
      ZORU_FAILURE, [&]() -> DWORD {
        CAutoRotateInputInfo input;
        FillInputFromRecord(*pOemPdev, languageType, &input);
        m_wOrientation = input.m_wOrientation;
        // The engine object outlives one Init. Without this, a second Init would add the printer's
        // rolls to those of the first.
        m_autoRotateObj.ClearRollInfo();
        ZLogMessage(LogLevel::General | LogCategory::Performance, kInit, __LINE__,
                    u"Before getting bidi info from render");
        TakeRollsFromPrinter(hPrinter, &input);
        ZLogMessage(LogLevel::General | LogCategory::Performance, kInit, __LINE__,
                    u"After getting bidi info from render");
        m_dwMediaCount = input.m_dwMediaCount;

        // Without roll widths in the settings the engine cannot be set up: the job prints as it is.
        m_bApplied = input.m_dwRollWidthCount > 0;
        if (!m_bApplied) {
          ZLogMessage(LogLevel::Warning, kInit, __LINE__,
                      u"No roll widths in the settings: auto-rotate is not applied");
          pOemPdev->m_dwChosenRollWidth = 0;
          return ZORU_SUCCESS;
        }
        if (!m_autoRotateObj.BSetAutoRotateInputInfo(&input)) {
          ZLogMessage(LogLevel::Error, kInit, __LINE__, u"m_autoRotateObj.BSetAutoRotateInputInfo() failed.");
          return ZORU_FAILURE;
        }
        // Only ZORU_FAILURE stops the set-up. Another result, such as a decision made with missing
        // input, still counts as success here and shows up later in GetRotateDecision.
        if (m_autoRotateObj.Evaluate() == ZORU_FAILURE) return ZORU_FAILURE;
        // A negative width becomes 0 before the cast; otherwise it would turn into a huge unsigned
        // number.
        pOemPdev->m_dwChosenRollWidth = static_cast<DWORD>(std::max<LONG>(m_autoRotateObj.OutputWidth(), 0));
        return ZORU_SUCCESS;
      });
}

void CAutoRotateRender::TakeRollsFromPrinter(HANDLE hPrinter, CAutoRotateInputInfo* input) {
  CPrinterService printerService(hPrinter);
  // Without the driver's files the printer's rolls cannot be asked: the job knows none.
  if (!printerService.EnsureInitialized()) return;
  CHstIOWrapper media(&printerService);
  media.InitBidi();
  const DWORD inputCount = media.MediaCount();
  input->m_dwMediaUpdated = media.IsUpdated() ? 1 : 0;
  for (DWORD index = 0; index < inputCount; ++index) {
    // The state and both sizes are tested again before each access, since inputCount was read once
    // before the loop. When they no longer agree the loop stops, and the rolls already handed over
    // stay.
    if (!media.IsBidiInitialized() || index >= media.MediaCount() || index >= media.Medias().size()) {
      ZLogMessage(LogLevel::Error, kInit, __LINE__, u"Unable to get roll information");
      break;
    }
    _TMediaInfo entry;
    CopyMediaInfo(&entry, &media.Medias()[index]);
    if (entry.lInputSourceOptionId == input->m_lInputSourceOptionId) {
      CopyText(input->m_wszPaperSource, CAutoRotateInputInfo::PaperSourceChars, entry.szCategory, MEDIA_CATEGORY_CHARS);
      // A landscape page on such an input is turned whatever the engine decides.
      if (entry.dwInputKind == kInputTurning ||
          (entry.dwInputKind == kInputAutomatic && input->m_lRotationOption == kRotationOptionBySource)) {
        m_bForcedRotation = TRUE;
      }
      // Without updated media no roll is handed over below, so once the selected input is found
      // the remaining entries have nothing to add.
      if (!input->m_dwMediaUpdated) break;
    }
    if (input->m_dwMediaUpdated && entry.dwInputKind == kInputIndexedRoll && entry.lWidth != 0) {
      m_autoRotateObj.AddSourceRoll(entry);
      ++input->m_dwMediaCount;
    }
  }
}

// The order of the tests matters. A forced turn of a landscape page wins even when no roll widths
// were set, and it counts as a complete decision. Next comes the case without roll widths, which
// reports missing input and no turn; only then is the engine asked.
DWORD CAutoRotateRender::GetRotateDecision(DWORD* turn) const {
  if (!turn) {
    Refuse(u"CAutoRotateRender::GetRotateDecision", __LINE__, ERROR_INVALID_DATA, u"pdwRotate is NULL");
    return ZORU_FAILURE;
  }
  if (m_wOrientation == CAutoRotate::OrientationLandscape && m_bForcedRotation) {
    *turn = 1;
    return ZORU_SUCCESS;
  }
  if (!m_bApplied) {
    *turn = 0;
    return CAutoRotate::DecidedWithMissingInput;
  }
  *turn = m_autoRotateObj.Rotate() ? 1 : 0;
  return m_autoRotateObj.AreAllInputItemsSet() ? ZORU_SUCCESS : CAutoRotate::DecidedWithMissingInput;
}
