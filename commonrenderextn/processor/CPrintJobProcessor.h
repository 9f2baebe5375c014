// The print job's processor: turns the job's settings into the job-level commands of the printer
// stream and writes them straight to the spooler, one command a write. Which commands a job sends,
// and in which phase, is the ordered command list of the job settings; this class fixes the bytes
// of each command id.
//
// Every value read from the private PDEV record that indexes a value table is checked against the
// table: a value outside it is logged and the command is not sent.
#pragma once

#include <printoem.h>
#include <windows.h>

#include "commonrenderextn/settings/TOemPdev.h"

class CJobSettings;

enum EHbDriverCmdID : DWORD {
  EHbDriverCmdID_StartJob = 1,
};

class CPrintJobProcessor {
 public:
  static constexpr size_t CommandBytes = 1024;
  static constexpr size_t MediaCommandBytes = 64;
  static constexpr DWORD DecipointsPerInch = 720;
  static constexpr DWORD PclUnitsPerInch = 100;
  static constexpr DWORD MicronsPerInch = 25400;
  static constexpr DWORD DefaultResolution = 300;
  // One centimetre in 1/100 inch, added to both sides of an oversized custom paper.
  static constexpr DWORD OversizeAllowance = 40;
  // The page length of an endless roll job without a length of its own: 91 metres in inches.
  static constexpr double EndlessRollInches = 3582.6771653543306;

  // Neither is owned; both outlive the processor.
  CPrintJobProcessor(PDEVOBJ pdevobj, CJobSettings* pJobConfig);
  virtual ~CPrintJobProcessor();
  CPrintJobProcessor(const CPrintJobProcessor&) = delete;
  CPrintJobProcessor& operator=(const CPrintJobProcessor&) = delete;

  // The only path of job-level commands to the printer: the PDEV's printer handle, after the
  // forced-port copy where the machine allows it. TRUE without a write for no bytes.
  virtual BOOL WritePrinter(const void* bytes, DWORD length);

  // One command of the job, start of page or end of job phases; the callers ignore the answer.
  BOOL GenerateCommand(DWORD commandId);
  // The document phase, once per document; a failed write ends it with FALSE.
  BOOL ProcessStartDocCommands();

  void VSendCommonHeaderInfo(PDEVOBJ pdevobj);
  BOOL GeneratePJLPaperSize();
  // "@PJL SET <name>MARGIN = <decipoints>", the margin first rounded up to whole device pixels.
  BOOL GenerateMarginsPJL(LPCSTR name, DWORD microns);
  BOOL GenerateGrayAdjustmentsPJL();
  BOOL BSendCustomPaperSizeCommand();
  BOOL SendPCL3GUIMediaCommand();
  // A PCL raster configuration command: the format's "%d" is the count of value bytes plus 3 and
  // each "$" stands for a zero byte; the value follows, most significant byte first.
  BOOL BSendRasterCommand(ULONGLONG value, LPCSTR format);
  BOOL BSendUnitofMeasureCommand();
  // The page in the paper feed's direction, in units per inch.
  BOOL CalculatePaperSize(DWORD* width, DWORD* length, DWORD unitsPerInch);
  // The printable area plus the margins, each rounded up to whole device pixels, in units per inch.
  void VGetPaperDimensions(DWORD* width, DWORD* length, DWORD unitsPerInch);

  // The decimal value at the start of a text (sign and digits), saturated to the LONG range.
  static LONG DecimalValue(LPCWSTR text, size_t maxChars);

 protected:
  PDEVOBJ m_pDevObj;
  CJobSettings* m_pJobConfig;

 private:
  enum class Built { Send, Nothing, Failed };

  _TOemPdev* Record() const;
  // Formats into the command buffer; false, logged and an empty buffer when the command does not fit.
  bool Format(LPCSTR format, ...);
  // "@PJL SET <name> = <text>" with the text from the table at the index; nothing outside it.
  Built FormatSetting(LPCSTR name, const struct JobValueTable& table, DWORD index);
  Built FormatText(LPCSTR format, LPCWSTR text);
  Built BuildCommand(DWORD commandId, bool* binary);
  Built BuildDocumentCommand(DWORD commandId);
  Built BuildMarginLayout();
  Built BuildColorAdjustments();
  Built BuildPaperSource(LPCSTR format, LPCWSTR failureText);
  DWORD PreviewIndex() const;
  BOOL StartJob();
  // Writes the command buffer up to its first zero byte, "$" bytes as zero bytes when binary.
  BOOL WriteCommand(bool binary, LPCWSTR where);
  BOOL WriteText(LPCSTR text);
  DWORD ColorSpaceIndex() const;

  char m_szCommand[CommandBytes];
};
