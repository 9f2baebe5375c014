#include "commonrenderextn/processor/CPrintJobProcessor.h"

#include <strsafe.h>
#include <winspool.h>

#include <climits>
#include <cstdarg>
#include <cstring>

#include "common/autorotate/CAutoRotate.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ports/PortType.h"
#include "common/printer/CPrinterService.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/processor/JobValueTables.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "commonrenderextn/jobinfo/ConfigReader.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr LPCWSTR kProcessCommand = u"CPrintJobProcessor::ProcessCommand";
constexpr LPCWSTR kGenerateCommand = u"CPrintJobProcessor::GenerateCommand";

// A record text as 8-bit job-language text. Control characters, the quotation mark and characters
// outside 7-bit ASCII become "~", so that a setting can neither end its line nor its quotes.
void NarrowSettingText(LPCWSTR text, size_t capacity, char* out, size_t outBytes) {
  size_t used = 0;
  for (size_t i = 0; text && i < capacity && text[i] && used + 1 < outBytes; ++i) {
    const WCHAR c = text[i];
    out[used++] = (c < 0x20 || c >= 0x7F || c == u'"') ? '~' : static_cast<char>(c);
  }
  out[used] = '\0';
}

}  // namespace

BOOL CPrintJobProcessor::WritePrinter(const void* bytes, DWORD length) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::WritePrinter";
  if (!m_pJobConfig) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig is NULL");
    return FALSE;
  }
  if (!m_pDevObj) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pdevobj is NULL");
    return FALSE;
  }
  if (!bytes || length == 0) return TRUE;
  try {
    if (ConfigReader::GetForcePortValueFromVOZConfigFile() == 1 &&
        CQXCommon::WritetoPrnFile(bytes, length) == ZORU_FAILURE) {
      ZLogMessage(LogLevel::Warning, where, __LINE__, u"WritetoPrnFile failed to write in the forced prn file");
    }
    DWORD written = 0;
    if (!::WritePrinter(m_pDevObj->hPrinter, const_cast<void*>(bytes), length, &written)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"::WritePrinter API failed");
      return FALSE;
    }
    if (written < length) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"::WritePrinter written data mismatch");
      return FALSE;
    }
    return TRUE;
  } catch (...) {
    ZLogMessage(LogLevel::Exception, where, __LINE__, u"General Exception caught");
    return FALSE;
  }
}

bool CPrintJobProcessor::Format(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const HRESULT result = StringCchVPrintfA(m_szCommand, CommandBytes, format, args);
  va_end(args);
  if (SUCCEEDED(result)) return true;
  std::memset(m_szCommand, 0, sizeof(m_szCommand));
  ZLogMessage(LogLevel::Error, kGenerateCommand, __LINE__, u"Failed to generate the PJL command:%S", format);
  return false;
}

CPrintJobProcessor::Built CPrintJobProcessor::FormatSetting(LPCSTR name, const JobValueTable& table, DWORD index) {
  const LPCSTR value = JobValueTables::Text(table, index);
  if (!value) return Built::Nothing;
  return Format("@PJL SET %s = %s\r\n", name, value) ? Built::Send : Built::Failed;
}

CPrintJobProcessor::Built CPrintJobProcessor::FormatText(LPCSTR format, LPCWSTR text) {
  char narrow[OEMPDEV_TEXT_CHARS];
  NarrowSettingText(text, OEMPDEV_TEXT_CHARS, narrow, sizeof(narrow));
  return Format(format, narrow) ? Built::Send : Built::Failed;
}

BOOL CPrintJobProcessor::WriteCommand(bool binary, LPCWSTR where) {
  const DWORD length = static_cast<DWORD>(strnlen(m_szCommand, CommandBytes));
  if (binary) {
    for (DWORD i = 0; i < length; ++i) {
      if (m_szCommand[i] == '$') m_szCommand[i] = '\0';
    }
  }
  if (!WritePrinter(m_szCommand, length)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"WritePrinter is failed for command %S", m_szCommand);
    return FALSE;
  }
  return TRUE;
}

BOOL CPrintJobProcessor::WriteText(LPCSTR text) {
  return WritePrinter(text, static_cast<DWORD>(strnlen(text, CommandBytes)));
}

DWORD CPrintJobProcessor::ColorSpaceIndex() const {
  const _TOemPdev& record = *Record();
  if (record.m_eColorManagement != 2) return 0;
  return record.m_eColorSpaceOption == 3 ? 2 : 1;
}

DWORD CPrintJobProcessor::PreviewIndex() const {
  const _TOemPdev& record = *Record();
  CPrinterService service(m_pDevObj->hPrinter);
  const PortType port = service.IdentifyPort();
  if ((port == port_usbprint || service.bIsNetworkPort() == 1) && record.m_bPreview) return 1;
  if (port == port_eps && record.m_bPreview2) return 2;
  return 0;
}

BOOL CPrintJobProcessor::GenerateCommand(DWORD commandId) {
  std::memset(m_szCommand, 0, sizeof(m_szCommand));
  if (!Record() || !m_pDevObj) {
    Refuse(kGenerateCommand, __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig or pdevobj is NULL");
    return FALSE;
  }
  if (commandId == EHbDriverCmdID_StartJob) return StartJob();
  bool binary = false;
  switch (BuildCommand(commandId, &binary)) {
    case Built::Send:
      return WriteCommand(binary, kProcessCommand);
    case Built::Failed:
      return FALSE;
    case Built::Nothing:
      return TRUE;
  }
  return FALSE;
}

BOOL CPrintJobProcessor::StartJob() {
  const _TOemPdev& record = *Record();
  ZLogMessage(LogCategory::Performance, kProcessCommand, __LINE__, u"Start job");
  const LPCSTR text = record.m_ePdlType == kPdlPcl3 ? "\x1B"
                                                      "E\x1B%-12345X@PJL JOB\r\n"
                                                    : "\x1B%-12345X@PJL JOB\r\n";
  if (!WriteText(text)) {
    ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__, u"WritePrinter failed for command EHbDriverCmdID_StartJob");
    return FALSE;
  }
  if (record.m_eEnum15 != 0) VSendCommonHeaderInfo(m_pDevObj);
  return TRUE;
}

CPrintJobProcessor::Built CPrintJobProcessor::BuildPaperSource(LPCSTR format, LPCWSTR failureText) {
  WCHAR source[CAutoRotate::PaperSourceChars] = {};
  if (!m_pJobConfig->AutoRotateRender() || m_pJobConfig->GetAutoRotatePaperSource(source) == ZORU_FAILURE) {
    ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__, failureText);
    return Built::Nothing;
  }
  char narrow[CAutoRotate::PaperSourceChars];
  NarrowSettingText(source, CAutoRotate::PaperSourceChars, narrow, sizeof(narrow));
  return Format(format, narrow) ? Built::Send : Built::Failed;
}

CPrintJobProcessor::Built CPrintJobProcessor::BuildMarginLayout() {
  const _TOemPdev& record = *Record();
  Built built;
  if (record.m_bBool14) {
    built = FormatText("@PJL SET BORDERLESSMETHOD = %s\r\n", record.m_wszMarginLayout);
  } else if (record.m_bInputSourceMargins && record.m_ePdlType == kPdlPcl3) {
    built = Format("@PJL SET MARGINLAYOUT = STANDARD\r\n") ? Built::Send : Built::Failed;
  } else {
    built = FormatText("@PJL SET MARGINLAYOUT = %s\r\n", record.m_wszMarginLayout);
  }
  if (built == Built::Failed) {
    ZLogMessage(LogLevel::Error, u"CPrintJobProcessor::GenerateMarginLayoutPJL", __LINE__,
                u"Failed to generate the margin layout command");
  }
  return built;
}

CPrintJobProcessor::Built CPrintJobProcessor::BuildColorAdjustments() {
  const _TOemPdev& record = *Record();
  if (Format("@PJL SET REDBRIGHTNESS = %u\r\n@PJL SET GREENBRIGHTNESS = %u\r\n@PJL SET BLUEBRIGHTNESS = %u\r\n",
             record.m_dwRedBrightness, record.m_dwGreenBrightness, record.m_dwBlueBrightness)) {
    return Built::Send;
  }
  ZLogMessage(LogLevel::Error, u"CPrintJobProcessor::GenerateColorAdjustmentsPJL", __LINE__,
              u"Failed to generate color adjustment command");
  return Built::Failed;
}
