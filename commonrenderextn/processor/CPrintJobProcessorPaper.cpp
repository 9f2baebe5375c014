// The page size, margins and grey adjustments in the job language, and the PCL3GUI paper size,
// unit and media commands.
#include <strsafe.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/processor/JobValueTables.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr LPCWSTR kCalculatePaperSize = u"CPrintJobProcessor::CalculatePaperSize";
// The log lines of BSendCustomPaperSizeCommand carry this name, so search the log for it and not
// for the method's own.
constexpr LPCWSTR kCustomPaperSize = u"CPrintJobProcessor::SendPCL3GUIPaperSize";
constexpr LPCWSTR kRasterCommand = u"CPrintJobProcessor::BSendRasterCommand";
constexpr LPCWSTR kMediaCommand = u"CPrintJobProcessor::SendPCL3GUIMediaCommand";

// Rounds up: 5000 microns at 300 dpi give 1500000 / 25400 = 59.06, so 60 pixels. The divisor must
// not be 0, which is why resolutions pass through ResolutionOr300 first.
ULONGLONG CeilDiv(ULONGLONG value, ULONGLONG divisor) { return (value + divisor - 1) / divisor; }

constexpr DWORD kLargestDword = 0xFFFFFFFF;

// A plain cast would keep the low 32 bits and turn a huge page into a small one, so the value is
// clamped first.
DWORD Saturated(ULONGLONG value) { return static_cast<DWORD>(std::min<ULONGLONG>(value, kLargestDword)); }

DWORD ResolutionOr300(DWORD resolution) { return resolution ? resolution : CPrintJobProcessor::DefaultResolution; }

// Margins larger than the paper leave no printable area rather than a wrapped one.
ULONGLONG Printable(ULONGLONG paper, ULONGLONG first, ULONGLONG second) {
  return paper > first + second ? paper - first - second : 0;
}

// A size in units per inch: the margins and the printable area each rounded up to whole pixels.
DWORD PageSize(ULONGLONG margins, ULONGLONG printable, DWORD resolution, DWORD unitsPerInch) {
  // The two parts round up separately, so a page can come out one pixel larger than its paper.
  // Letter width at 300 dpi is 2550 pixels, but margins that end inside a pixel make it 2551.
  const ULONGLONG pixels = CeilDiv(margins * resolution, CPrintJobProcessor::MicronsPerInch) +
                           CeilDiv(printable * resolution, CPrintJobProcessor::MicronsPerInch);
  // The second rounding up, from pixels to units: 2551 pixels at 300 dpi are 6122.4 units of 1/720
  // inch, so 6123.
  return Saturated(CeilDiv(unitsPerInch * pixels, resolution));
}

// A record text up to its terminator or the end of its field.
template <size_t N>
std::u16string_view FieldText(const WCHAR (&field)[N]) {
  // The search is bounded by N because a full field has no terminator; a view built from the bare
  // pointer would read on past it.
  return std::u16string_view(field, std::find(field, field + N, u'\0') - field);
}

DWORD InchesToUnits(double inches, DWORD unitsPerInch) {
  const double units = inches * unitsPerInch;
  // Converting a double too large for a DWORD is undefined, so the limit is tested before the
  // cast. The cast drops the fraction, whereas PageSize rounds up.
  return units >= static_cast<double>(kLargestDword) ? kLargestDword : static_cast<DWORD>(units);
}

}  // namespace

// Reads an optional sign and then digits, stopping at the first other character or after maxChars,
// where the sign counts as one. Null, empty or non-numeric text gives 0, so a caller cannot tell
// it from a real "0".
LONG CPrintJobProcessor::DecimalValue(LPCWSTR text, size_t maxChars) {
  constexpr LONGLONG kLargest = 0x7FFFFFFF;
  if (!text || maxChars == 0) return 0;
  size_t i = 0;
  const bool negative = text[0] == u'-';
  if (text[0] == u'-' || text[0] == u'+') ++i;
  LONGLONG value = 0;
  for (; i < maxChars && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Clamping at every digit, one above the largest LONG, keeps the 64-bit product from
    // overflowing however long the text is. The extra one lets a negative number reach the
    // smallest LONG.
    value = std::min(value * 10 + (text[i] - u'0'), kLargest + 1);
  }
  if (negative) return static_cast<LONG>(-value);
  return static_cast<LONG>(std::min(value, kLargest));
}

BOOL CPrintJobProcessor::GenerateMarginsPJL(LPCSTR name, DWORD microns) {
  if (!Record()) return FALSE;
  m_oCommands.Clear();
  const ULONGLONG resolution = ResolutionOr300(Record()->m_dwDeviceResolution);
  // Rounds to whole device pixels first and to decipoints after, so the result depends on the
  // resolution: 5000 microns are 119 pixels and 143 decipoints at 600 dpi, but 60 pixels and 144
  // decipoints at 300. The resolution is held in 64 bits so that the product is too.
  const ULONGLONG pixels = CeilDiv(microns * resolution, MicronsPerInch);
  const ULONGLONG decipoints = CeilDiv(pixels * DecipointsPerInch, resolution);
  if (!m_oCommands.Format("@PJL SET %sMARGIN = %llu\r\n", name, decipoints)) {
    ZLogMessage(LogLevel::Error, u"CPrintJobProcessor::GenerateMarginsPJL", __LINE__,
                u"Failed to generate the margin command");
    return FALSE;
  }
  return m_oCommands.Write(u"CPrintJobProcessor::ProcessCommand");
}

BOOL CPrintJobProcessor::GenerateGrayAdjustmentsPJL() {
  const _TOemPdev* record = Record();
  if (!record) return FALSE;
  m_oCommands.Clear();
  // The colour points lie from -50 to 50 around the pad's centre: the printer reads every value signed.
  const auto value = [](DWORD field) { return static_cast<int>(field); };
  // All nine lines are formatted in one call and leave in one write, so a formatting failure sends
  // none of them. Printed unsigned, a stored -50 would read 4294967206...
  if (!m_oCommands.Format(
          "@PJL SET GRAYHIGHLIGHTLEVEL = %d\r\n@PJL SET GRAYHIGHLIGHTX = %d\r\n@PJL SET GRAYHIGHLIGHTY = %d\r\n"
          "@PJL SET GRAYMIDTONELEVEL = %d\r\n@PJL SET GRAYMIDTONEX = %d\r\n@PJL SET GRAYMIDTONEY = %d\r\n"
          "@PJL SET GRAYSHADOWLEVEL = %d\r\n@PJL SET GRAYSHADOWX = %d\r\n@PJL SET GRAYSHADOWY = %d\r\n",
          value(record->m_dwGrayHighlightLevel), value(record->m_dwGrayHighlightX), value(record->m_dwGrayHighlightY),
          value(record->m_dwGrayMidtoneLevel), value(record->m_dwGrayMidtoneX), value(record->m_dwGrayMidtoneY),
          value(record->m_dwGrayShadowLevel), value(record->m_dwGrayShadowX), value(record->m_dwGrayShadowY))) {
    ZLogMessage(LogLevel::Error, u"CPrintJobProcessor::GenerateGrayAdjustmentsPJL", __LINE__,
                u"Command generation failed for gray adjustment");
    return FALSE;
  }
  return m_oCommands.Write(u"CPrintJobProcessor::ProcessCommand");
}

BOOL CPrintJobProcessor::GeneratePJLPaperSize() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::GeneratePJLPaperSize";
  DWORD width = 0;
  DWORD length = 0;
  // The size is worked out before the shared command buffer is touched, so a refused page writes
  // nothing.
  if (!CalculatePaperSize(&width, &length, DecipointsPerInch)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"CalculatePaperSize returned false.");
    return FALSE;
  }
  // Each line gets half of CommandBytes, so the two joined stay below CommandBytes.
  // StringCchPrintfA fails on a line that does not fit, and that ends the command.
  char lengthLine[CommandBytes / 2] = {};
  char widthLine[CommandBytes / 2] = {};
  if (FAILED(StringCchPrintfA(lengthLine, sizeof(lengthLine), "@PJL SET PAPERLENGTH = %u\r\n", length))) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Failed to generate the paper size length PJL command");
    return FALSE;
  }
  if (FAILED(StringCchPrintfA(widthLine, sizeof(widthLine), "@PJL SET PAPERWIDTH = %u\r\n", width))) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Failed to generate the paper size width PJL command");
    return FALSE;
  }
  m_oCommands.Clear();
  if (!m_oCommands.Format("%s%s", lengthLine, widthLine)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Failed to generate the paper size PJL command");
    return FALSE;
  }
  return m_oCommands.Write(u"CPrintJobProcessor::ProcessCommand");
}

// Returns nothing and leaves both outputs untouched when it refuses, so a caller has to set them
// to 0 beforehand and test them afterwards, as CalculatePaperSize does. The sizes are those of the
// unturned page.
void CPrintJobProcessor::VGetPaperDimensions(DWORD* width, DWORD* length, DWORD unitsPerInch) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::VGetPaperDimensions";
  if (!width || !length) return;
  if (!m_pJobConfig) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig is NULL");
    return;
  }
  const _TOemPdev* record = Record();
  if (!record) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig->m_poempdev is NULL");
    return;
  }
  const DWORD rx = ResolutionOr300(record->m_dwDeviceResolution);
  const DWORD ry = ResolutionOr300(record->m_dwRequestedResolution);
  ULONGLONG paperWidth = record->m_dwPaperWidthMicrons;
  ULONGLONG paperLength = record->m_dwPaperHeightMicrons;
  // Fitting to the media takes the media's size and ignores the scaling percentage. Otherwise a
  // percentage other than 100 counts only in a printing pass. The margins are not scaled in either
  // case.
  if (record->m_eScaleMode == kScaleModeFitToMedia) {
    paperWidth = record->m_dwMediaWidthMicrons;
    paperLength = record->m_dwMediaHeightMicrons;
  } else if (record->m_dwScalingPercentage != 100 && m_pJobConfig->Mode().IsPrintingPass()) {
    // Multiplied before it is divided, in 64 bits, to keep the precision: 215900 microns at 50
    // percent are 107950.
    paperWidth = paperWidth * record->m_dwScalingPercentage / 100;
    paperLength = paperLength * record->m_dwScalingPercentage / 100;
  }
  const ULONGLONG horizontalMargins = ULONGLONG{record->m_dwLeftMarginMicrons} + record->m_dwRightMarginMicrons;
  const ULONGLONG verticalMargins = ULONGLONG{record->m_dwTopMarginMicrons} + record->m_dwBottomMarginMicrons;
  *width = PageSize(horizontalMargins, Printable(paperWidth, horizontalMargins, 0), rx, unitsPerInch);
  *length = PageSize(verticalMargins, Printable(paperLength, verticalMargins, 0), ry, unitsPerInch);
}

// Writes the outputs only on success. Turning comes after the unturned sizes are known, and the
// roll sizes come last because they replace what was computed.
BOOL CPrintJobProcessor::CalculatePaperSize(DWORD* width, DWORD* length, DWORD unitsPerInch) {
  if (!m_pDevObj) {
    Refuse(kCalculatePaperSize, __LINE__, ERROR_INVALID_DATA, u"pdevobj is NULL");
    return FALSE;
  }
  const _TOemPdev* record = Record();
  if (!record || !width || !length) {
    Refuse(kCalculatePaperSize, __LINE__, ERROR_INVALID_DATA, u"m_poempdev is NULL");
    return FALSE;
  }
  if (!m_pDevObj->pPublicDM) {
    Refuse(kCalculatePaperSize, __LINE__, ERROR_INVALID_DATA, u"pPublicDM is NULL");
    return FALSE;
  }
  DWORD w = 0;
  DWORD l = 0;
  VGetPaperDimensions(&w, &l, unitsPerInch);
  // Zeros also mean that VGetPaperDimensions refused, for instance for a null m_pJobConfig, so
  // this return protects the use of m_pJobConfig below.
  if (w == 0 || l == 0) {
    ZLogMessage(LogLevel::Error, kCalculatePaperSize, __LINE__, u"Paper dimension invalid");
    return FALSE;
  }
  DWORD code = CJobSettings::RotationNone;
  const DWORD rotatedBy = m_pJobConfig->QueryRotation(&code);
  const bool rotated = code == CJobSettings::Rotation90 || code == CJobSettings::Rotation270;
  bool portrait = m_pDevObj->pPublicDM->dmOrientation != DMORIENT_LANDSCAPE;
  // A quarter turn made by the device flips the orientation here, which cancels the effect of the
  // turn in the next test: the page keeps the sizes its orientation alone would give.
  if (rotatedBy == CJobSettings::RotatedByDevice && rotated) portrait = !portrait;
  // Swaps for an upright page that is turned and for a landscape page that is not. A landscape
  // page turned by the renderer has exchanged its sides twice, so it keeps w and l.
  if (portrait == rotated) std::swap(w, l);
  // Set after the swap, so custom sizes are used as given, whatever the orientation. A custom
  // length of 0 means the endless roll length, while a custom width of 0 keeps the computed width.
  if (record->m_bRemoveMarginBWPages) {
    l = record->m_dwCustomPageLengthMicrons > 0
            ? InchesToUnits(static_cast<double>(record->m_dwCustomPageLengthMicrons) / MicronsPerInch, unitsPerInch)
            : InchesToUnits(EndlessRollInches, unitsPerInch);
    if (record->m_dwCustomPageWidthMicrons > 0) {
      w = InchesToUnits(static_cast<double>(record->m_dwCustomPageWidthMicrons) / MicronsPerInch, unitsPerInch);
    }
  }
  *width = w;
  *length = l;
  return TRUE;
}

// Tells the printer the unit of the sizes that follow. It has to match the PclUnitsPerInch that
// BSendCustomPaperSizeCommand passes to CalculatePaperSize, or the page would be scaled wrongly.
BOOL CPrintJobProcessor::BSendUnitofMeasureCommand() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BSendUnitofMeasureCommand";
  char command[MediaCommandBytes] = {};
  if (FAILED(StringCchPrintfA(command, sizeof(command), "\x1B&u%uD", PclUnitsPerInch))) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"StringCchPrintfA failed for strCommand");
    return FALSE;
  }
  if (!WriteText(command)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"WritePrinter failed while sending strCommand");
    return FALSE;
  }
  return TRUE;
}

// Sends four commands in order: custom paper, unit, width, length. Each is written at once, so a
// failure leaves the earlier ones already sent.
BOOL CPrintJobProcessor::BSendCustomPaperSizeCommand() {
  if (!WriteText("\x1B&l101A")) {
    ZLogMessage(LogLevel::Error, kCustomPaperSize, __LINE__, u"WritePrinter failed while sending strCommand");
    ZLogMessage(LogLevel::Error, kCustomPaperSize, __LINE__, u"BSendCustomPaperSizeCommand() function returned false.");
    return FALSE;
  }
  if (!BSendUnitofMeasureCommand()) {
    ZLogMessage(LogLevel::Error, kCustomPaperSize, __LINE__, u"BSendUnitofMeasureCommand() function returned false.");
    return FALSE;
  }
  DWORD width = 0;
  DWORD length = 0;
  if (!CalculatePaperSize(&width, &length, PclUnitsPerInch)) {
    ZLogMessage(LogLevel::Error, kCustomPaperSize, __LINE__, u"CalculatePaperSize returned false.");
    return FALSE;
  }
  // Record() needs no test of its own here, because CalculatePaperSize has just succeeded and it
  // refuses a null record.
  if (FieldText(Record()->m_wszMarginLayout) == u"OVERSIZE") {
    width += OversizeAllowance;
    length += OversizeAllowance;
  }
  if (!BSendRasterCommand(width, "\x1B*o%dW\x0E\x05$")) {
    ZLogMessage(LogLevel::Error, kCustomPaperSize, __LINE__,
                u"BSendRasterCommand returned false while sending paper width command");
    return FALSE;
  }
  if (!BSendRasterCommand(length, "\x1B*o%dW\x0E\x06$")) {
    ZLogMessage(LogLevel::Error, kCustomPaperSize, __LINE__,
                u"BSendRasterCommand returned false while sending paper height command");
    return FALSE;
  }
  return TRUE;
}

// Sends a header and then the value, high byte first, without leading zero bytes. The format takes
// one %d for the byte count and ends in '$', which stands for a zero byte that a C string could
// not hold.
BOOL CPrintJobProcessor::BSendRasterCommand(ULONGLONG value, LPCSTR format) {
  if (!format || value == 0) {
    ZLogMessage(LogLevel::Error, kRasterCommand, __LINE__, u"sFormat parameter is NULL or lValue is 0");
    return FALSE;
  }
  // Ends between 1 and 8: 851 is 0x0353 and needs 2 bytes. The count in the header adds 3 for the
  // two command bytes and the zero byte that the formats here place after the W, so it reads 5.
  int significant = 8;
  while (significant > 1 && (value >> ((significant - 1) * 8)) == 0) --significant;
  char header[MediaCommandBytes] = {};
  if (FAILED(StringCchPrintfA(header, sizeof(header), format, significant + 3))) {
    ZLogMessage(LogLevel::Error, kRasterCommand, __LINE__, u"StringCchPrintfA failed for command");
    return FALSE;
  }
  // Measured while the '$' is still there. Measured after the replacement, the header would end at
  // the zero byte and lose it.
  const DWORD headerLength = static_cast<DWORD>(strnlen(header, sizeof(header)));
  for (DWORD i = 0; i < headerLength; ++i) {
    if (header[i] == '$') header[i] = '\0';
  }
  if (!m_oOutput.WriteCommand(header, headerLength)) {
    ZLogMessage(LogLevel::Error, kRasterCommand, __LINE__, u"WritePrinter failed for command");
    return FALSE;
  }
  BYTE bytes[8] = {};
  for (int i = 0; i < significant; ++i) bytes[i] = static_cast<BYTE>(value >> ((significant - 1 - i) * 8));
  if (!m_oOutput.WriteCommand(bytes, static_cast<DWORD>(significant))) {
    ZLogMessage(LogLevel::Error, kRasterCommand, __LINE__, u"WritePrinter failed for pbyBuffer");
    return FALSE;
  }
  return TRUE;
}

// Sends the media type as text and then the media code as a raster command. Text without digits
// reads as id 0 and is looked up like any other; only a negative id is refused before anything is
// written.
BOOL CPrintJobProcessor::SendPCL3GUIMediaCommand() {
  if (!Record()) return FALSE;
  const LONG mediaId = DecimalValue(Record()->m_wszMediaId, OEMPDEV_TEXT_CHARS);
  if (mediaId < 0) {
    ZLogMessage(LogLevel::Error, kMediaCommand, __LINE__, u"Failure getting MediaID");
    return FALSE;
  }
  const JobValueTables::PclMedia media = JobValueTables::PclMediaOf(mediaId);
  char command[MediaCommandBytes] = {};
  if (FAILED(StringCchPrintfA(command, sizeof(command), "\x1B&l%dM", media.type))) {
    ZLogMessage(LogLevel::Error, kMediaCommand, __LINE__, u"StringCchPrintfA failed ");
    return FALSE;
  }
  if (!WriteText(command)) {
    ZLogMessage(LogLevel::Error, kMediaCommand, __LINE__, u"WritePrinter failed for MEDIAIDTYPE command");
    return FALSE;
  }
  // A code of 0 makes BSendRasterCommand return FALSE without writing, so the printer has then
  // received the type alone and this method fails.
  if (!BSendRasterCommand(media.code, "\x1B*o%dW\x0D\x03$")) {
    ZLogMessage(LogLevel::Error, kMediaCommand, __LINE__,
                u"BSendRasterCommand returned false while sending paper width command");
    return FALSE;
  }
  return TRUE;
}
