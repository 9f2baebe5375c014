#include "commonrenderextn/hooks/CPrintProcessorEscapes.h"

#include <cstring>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/settings/JobMode.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr WCHAR kOEMEscape[] = u"OEMEscape";
constexpr WCHAR kOversize[] = u"OVERSIZE";

// A text of a fixed field copied into another of the same length: never read past the source
// field, always terminated.
template <size_t N>
void CopyFieldText(WCHAR (&destination)[N], const WCHAR* source) {
  size_t length = 0;
  while (length < N - 1 && source[length] != 0) ++length;
  std::memcpy(destination, source, length * sizeof(WCHAR));
  destination[length] = 0;
}

// The same through the bounded copy of the shared library, which logs a cut text.
template <size_t N>
void CopyRecordText(WCHAR (&destination)[N], const WCHAR* source) {
  if (FAILED(QXStr::QXWcsNCpy(destination, N, source, N - 1))) CopyFieldText(destination, source);
}

bool FieldEquals(const WCHAR* field, size_t capacity, const WCHAR* text) {
  size_t index = 0;
  for (; index < capacity && text[index] != 0; ++index)
    if (field[index] != text[index]) return false;
  return index < capacity && field[index] == 0;
}

}  // namespace

void CPrintProcessorEscapes::PutPrivateDevmodeData(const _TOemPdev* record, _TRenderToPPJobData* data) {
  if (!record || !data) return;
  data->dwPdlType = record->m_ePdlType;
  data->dwScaleMode = record->m_eScaleMode;
  data->dwPaperSizeId = record->m_dwPaperSizeId;
  data->dwScalingPercentage = record->m_dwScalingPercentage;
  data->dwMediaWidth = record->m_dwMediaWidthMicrons / 100;
  data->dwMediaHeight = record->m_dwMediaHeightMicrons / 100;
  data->lChosenRollWidth = static_cast<LONG>(record->m_dwChosenRollWidth) / 100;
  data->bPreviewPassEnabled = record->m_bPreviewPassEnabled;
  data->bInputSourceMargins = record->m_bInputSourceMargins;
  if (FieldEquals(record->m_wszMarginLayout, OEMPDEV_TEXT_CHARS, kOversize)) data->dwOversize = 1;
  if (record->m_eColorMode == kColorModeBlackAndWhite) data->dwColorMode4 = 1;
  CopyRecordText(data->wszString6, record->m_wszTargetPaperName);
  data->dwMediaTypeStringId = record->m_dwMediaTypeStringId;
  data->dwColorManagementStringId = record->m_dwColorManagementStringId;
  data->dwDword371 = record->m_dwReservedStringId;
  data->dwMarginLayoutStringId = record->m_dwMarginLayoutStringId;
  data->dwDword369 = record->m_dwGlossEnhancerStringId;
  data->dwDword366 = record->m_dwPrintQualityLevelStringId;
  data->dwInputSourceStringId = record->m_dwInputSourceStringId;
  data->bRollOrAutoSource = record->m_bRollOrAutoSource;
  data->bRemoveMarginBWPages = record->m_bRemoveMarginBWPages;
  data->bMaxDetail = record->m_bMaxDetail;
  data->bExtraPasses = record->m_bExtraPasses;
  data->bCutterOption = record->m_bCutterOption;
  data->bPrintArea = record->m_bPrintArea;
  data->dwAlwaysOne = 1;
  data->dwRotationOption = record->m_dwRotationOption;
  data->dwPreviewResolution = record->m_dwPreviewResolution;
  data->dwBitmapMode = JobMode::Of(*record).IsBanded() ? 1 : 0;
  data->bMirror = record->m_bMirror;
  data->bBool45 = record->m_bProductDataKey25Set;
  data->bBool46 = record->m_bMediaGroup9;
  data->dwMarginsPolicy = record->m_eMarginsPolicy;
}

void CPrintProcessorEscapes::FillJobData(const _TOemPdev& record, DWORD rotationAnswer, DWORD rotationCode,
                                         _TRenderToPPJobData* data) {
  PutPrivateDevmodeData(&record, data);
  data->dwCopiesMode = record.m_eCopiesMode;
  data->bCollateScopeSupported = record.m_bCollateScopeSupported;
  data->bPrintingOrderSupported = record.m_bPrintingOrderSupported;
  // The job language carries the order only in object mode and only to a printer that takes it;
  // otherwise the print processor plays the pages in that order.
  data->bReversePrintingOrder = record.m_bReversePrintingOrder;
  data->dwRotationAnswer = rotationAnswer;
  data->dwRotationCode = rotationCode;
  const JobMode mode = JobMode::Of(record);
  data->dwSleekMode = mode.IsBanded() ? 1 : 0;
  data->dwRotatedScaleMode = rotationCode == CJobSettings::Rotation270 ? record.m_eScaleMode : 1;
  data->dwPaperWidthMicrons = record.m_dwPaperWidthMicrons;
  data->dwPaperHeightMicrons = record.m_dwPaperHeightMicrons;
  data->bBool47 = record.m_bStampOverlay;

  // The block is a byte array in the record: its fields are read by their layout, not in place.
  _TJobData2 block;
  static_assert(sizeof(block) == sizeof(record.m_abStampData));
  std::memcpy(&block, record.m_abStampData, sizeof(block));
  std::memcpy(data->adwData2Values, block.adwValues, sizeof(block.adwValues));
  data->wData2First = block.wFirst;
  data->wData2Second = block.wSecond;
  CopyFieldText(data->wszData2First, block.wszFirst);
  CopyFieldText(data->wszData2Second, block.wszSecond);
  CopyRecordText(data->wszMarginLayout, record.m_wszMarginLayout);

  // The print processor enlarges or reduces a QX-GL/2 page in both modes, on a device of the paper
  // printed on: the driver's own factor in object mode reaches the surface only as whole dots per
  // inch, which puts a fitted page's marks a pixel or two away from where the bands put them. The
  // other languages' objects the driver still scales itself.
  if (mode.IsObject() && !mode.IsPreviewPass() && record.m_ePdlType != kPdlQxGl2) {
    data->dwScalingPercentage = 100;
    data->dwScaleMode = 1;
    data->dwPaperSizeId = record.m_dwPaperSizeId;
    data->dwObjectModeOverride = 1;
  }
  data->dwBitmapMode = mode.IsBanded() ? 1 : 0;
}

BOOL CPrintProcessorEscapes::WriteJobData(const _TOemPdev& record, DWORD rotationAnswer, DWORD rotationCode,
                                          ULONG cjOut, PVOID pvOut) {
  if (!pvOut) {
    Refuse(kOEMEscape, __LINE__, ERROR_INVALID_DATA, u"Exiting,pvOut = NULL");
    return FALSE;
  }
  if (cjOut < sizeof(_TRenderToPPJobData)) {
    Refuse(kOEMEscape, __LINE__, ERROR_INVALID_DATA, u"Exiting,cjOut = %lu is smaller than the job data", cjOut);
    return FALSE;
  }
  // The caller's buffer need not be aligned, and what is not written keeps the caller's bytes.
  _TRenderToPPJobData data;
  std::memcpy(&data, pvOut, sizeof(data));
  FillJobData(record, rotationAnswer, rotationCode, &data);
  std::memcpy(pvOut, &data, sizeof(data));
  return TRUE;
}

BOOL CPrintProcessorEscapes::RenderToPPJobData(CJobSettings* settings, ULONG cjOut, PVOID pvOut) {
  if (!settings || !settings->OemPdev()) {
    Refuse(kOEMEscape, __LINE__, ERROR_INVALID_DATA, u"Exiting, devmode = NULL");
    return FALSE;
  }
  if (!pvOut || cjOut < sizeof(_TRenderToPPJobData)) return WriteJobData(*settings->OemPdev(), 0, 0, cjOut, pvOut);
  DWORD rotationCode = CJobSettings::RotationNone;
  const DWORD rotationAnswer = settings->QueryRotation(&rotationCode);
  return WriteJobData(*settings->OemPdev(), rotationAnswer, rotationCode, cjOut, pvOut);
}

BOOL CPrintProcessorEscapes::StorePassData(_TOemPdev* record, ULONG cjIn, const void* pvIn) {
  if (!pvIn) {
    Refuse(kOEMEscape, __LINE__, ERROR_INVALID_DATA, u"Exiting,pvIn = NULL");
    return FALSE;
  }
  if (cjIn != sizeof(_TPPToRenderJobData)) return TRUE;
  _TPPToRenderJobData data;
  std::memcpy(&data, pvIn, sizeof(data));
  record->m_bPreviewPassEnabled = data.bPreviewPassEnabled;
  record->m_bRenderPass = data.bRenderPass;
  record->m_dwPreviewResolution = data.dwPreviewResolution;
  return TRUE;
}

BOOL CPrintProcessorEscapes::StorePagesPerCopy(_TOemPdev* record, ULONG cjIn, const void* pvIn) {
  if (!pvIn) {
    Refuse(kOEMEscape, __LINE__, ERROR_INVALID_DATA, u"Exiting,pvIn = NULL");
    return FALSE;
  }
  if (cjIn < sizeof(DWORD)) {
    Refuse(kOEMEscape, __LINE__, ERROR_INVALID_DATA, u"Exiting,cjIn = %lu is smaller than the page count", cjIn);
    return FALSE;
  }
  std::memcpy(&record->m_dwPagesPerCopy, pvIn, sizeof(DWORD));
  return TRUE;
}

ULONG CPrintProcessorEscapes::Escape(SURFOBJ* pso, CJobSettings* settings, ULONG iEsc, ULONG cjIn, PVOID pvIn,
                                     ULONG cjOut, PVOID pvOut) {
  _TOemPdev* record = settings ? settings->OemPdev() : nullptr;
  if (!record) {
    Refuse(kOEMEscape, __LINE__, ERROR_INVALID_DATA, u"Exiting, devmode = NULL");
    return FALSE;
  }
  ULONG result = FALSE;
  switch (iEsc) {
    case ESCAPE_RENDER_TO_PP_JOB_DATA:
      result = RenderToPPJobData(settings, cjOut, pvOut);
      if (result)
        ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, kOEMEscape, __LINE__,
                    u"Exiting processing; escape = ESCAPE_RENDER_TO_PP_JOB_DATA");
      break;
    case ESCAPE_PP_TO_RENDER_JOB_DATA:
      // A missing input is answered TRUE all the same: the print processor goes on with its job.
      static_cast<void>(StorePassData(record, cjIn, pvIn));
      settings->DecideMode();
      result = TRUE;
      if (pvIn)
        ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, kOEMEscape, __LINE__,
                    u"Exiting processing; iEsc = ESCAPE_PP_TO_RENDER_JOB_DATA");
      break;
    case ESCAPE_PAGES_PER_COPY:
      result = StorePagesPerCopy(record, cjIn, pvIn);
      break;
    default: {
      ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, kOEMEscape, __LINE__,
                  u"Escape not handled..calling Unidrv");
      const auto unidrvEscape = reinterpret_cast<PFN_DrvEscape>(record->m_apfnUnidrvHooks[INDEX_DrvEscape]);
      if (!unidrvEscape) {
        Refuse(kOEMEscape, __LINE__, ERROR_NOT_SUPPORTED, u"Exiting; UniDrvEscape = NULL");
        return 0;
      }
      return unidrvEscape(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
    }
  }
  ZLogMessage(LogLevel::Verbose | LogCategory::UndrvEntry, kOEMEscape, __LINE__, u"Exiting return %d", result);
  return result;
}
