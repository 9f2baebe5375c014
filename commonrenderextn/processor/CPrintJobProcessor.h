// The print job's processor, one per PDEV from EnablePDEV to DisablePDEV: owns the job settings
// with the private PDEV record, the virtual output devices, the band information, the output buffer
// and three colour matchers, and carries the job through document, page and band as the driver
// entry hooks call it. It writes the job-level commands of the printer stream to the spooler, one
// command a write, through the job output that sends the page data held before them first. Which
// commands a job sends, and in which phase, is the ordered command list of the job settings; the
// bytes of each command id are its command writer's.
#pragma once

#include <printoem.h>
#include <winddi.h>
#include <windows.h>
#include <winspool.h>

#include <memory>
#include <type_traits>

#include "commonrenderextn/settings/PdevCodes.h"
#include "commonrenderextn/output/CJobOutput.h"
#include "commonrenderextn/processor/CBandCutter.h"
#include "commonrenderextn/processor/CDeviceChain.h"
#include "commonrenderextn/processor/CJobCommandWriter.h"
#include "commonrenderextn/settings/TOemPdev.h"
#include "engine/color/CColorMatcher.h"

class CCrZoruSettingsManager;
class CDataDump;
class CDocumentVirtualDevice;
class CFrameBufferVirtualDevice;
class CJobSettings;
class CPrinterService;
class CVirtualDevice;
struct tagDEVINFO;

enum EHbDriverCmdID : DWORD {
  EHbDriverCmdID_StartJob = 1,
};

// The processor's state word, set by the entry hooks as the job goes on.
enum EJobProcessorState : DWORD {
  JobState_Initialising = 1,
  JobState_PdevEnabled = 2,
  JobState_NoDocument = 3,    // DriverDMS in object mode, and after EndDoc
  JobState_BetweenPages = 4,  // after StartDoc and SendPage
  JobState_Banding = 5,       // after StartBanding
  JobState_PageStarted = 6,   // after StartPage
};

// The phases of the ordered command list that the processor sends.
enum EJobCommandPhase : DWORD {
  JobPhase_StartJob = 0,
  JobPhase_StartDoc = 1,
  JobPhase_StartPage = 2,
  JobPhase_PageReserved = 3,
  JobPhase_JobReserved = 4,
  JobPhase_EndJob = 5,
};

class CPrintJobProcessor {
 public:
  static constexpr size_t CommandBytes = CJobCommandWriter::CommandBytes;
  static constexpr size_t MediaCommandBytes = 64;
  static constexpr DWORD DecipointsPerInch = 720;
  static constexpr DWORD PclUnitsPerInch = 100;
  static constexpr DWORD MicronsPerInch = 25400;
  static constexpr DWORD DefaultResolution = kDefaultResolution;
  // One centimetre in 1/100 inch, added to both sides of an oversized custom paper.
  static constexpr DWORD OversizeAllowance = 40;
  // The page length of an endless roll job without a length of its own: 91 metres in inches.
  static constexpr double EndlessRollInches = 3582.6771653543306;

  static constexpr DWORD DocumentNameChars = 145;

  // The PDEV object and the helper are borrowed; the processor makes its own job settings.
  CPrintJobProcessor(PDEVOBJ pdevobj, IPrintOemDriverUni* pOEMHelp);
  virtual ~CPrintJobProcessor();
  CPrintJobProcessor(const CPrintJobProcessor&) = delete;
  CPrintJobProcessor& operator=(const CPrintJobProcessor&) = delete;

  // PDEV life cycle. The inner steps' results are not checked: a processor without job settings is
  // what EnablePDEV refuses.
  void VInitJobProcessor(GDIINFO* pGdiInfo, tagDEVINFO* pDevInfo, const DRVENABLEDATA* pded,
                         CCrZoruSettingsManager* pManager, DWORD languageType);
  // ResetPDEV: takes the old processor's run-time state and command marks.
  [[nodiscard]] BOOL BResetJobProcessor(CPrintJobProcessor* pProcOld);
  [[nodiscard]] BOOL BInitializeVirtualDevice();
  [[nodiscard]] BOOL BInitDEVINFO(tagDEVINFO* pDevInfo);

  // Document, page and band, in the order the hooks call them.
  [[nodiscard]] BOOL BEnableSurface(SURFOBJ* pso);
  [[nodiscard]] BOOL BStartDoc(LPCWSTR documentName, DWORD jobId);
  [[nodiscard]] BOOL LoadColorMatching();
  [[nodiscard]] BOOL BStartPage(SURFOBJ* pso);
  [[nodiscard]] BOOL BStartBanding(SURFOBJ* pso, POINTL* pptl);
  [[nodiscard]] BOOL BNextBand(SURFOBJ* pso, POINTL* pptl);
  [[nodiscard]] BOOL BSendPage(SURFOBJ* pso);
  [[nodiscard]] BOOL BEndDoc();
  // After EndDoc: the printer's web preview of the job and the printer utility; they report nothing.
  void VDisplayEWSPrintPreview();
  void VLaunchPrinterUtility();

  // The command phases of the ordered list.
  [[nodiscard]] BOOL ProcessStartJobCommands();
  [[nodiscard]] BOOL ProcessStartPageCommands();
  [[nodiscard]] BOOL ProcessEndJobCommands();
  // The core driver's copy command on banded pages: the printer makes the copies when the document's
  // commands can name them (the job header's COPIES and collation scope); FALSE leaves them to the
  // core driver, which plays the pages again.
  [[nodiscard]] BOOL BTakeCopyCommand(DWORD copies);
  bool PrinterMakesCopies() const { return m_bPrinterMakesCopies; }

  // What the entry hooks use.
  CJobSettings* GetJobConfig() const { return m_pJobConfig.get(); }
  _TOemPdev* GetOemPdev() const { return Record(); }
  CVirtualDevice* GetDrawingTarget() const { return m_oDevices.DrawingTarget(); }
  CDocumentVirtualDevice* GetObjVirtualDevice() const { return m_oDevices.Output(); }
  CFrameBufferVirtualDevice* GetFrameBufferDevice() const { return m_oDevices.FrameBuffer(); }
  CVirtualDevice* GetBandOutputDevice() const { return m_oDevices.BandOutput(); }
  CVirtualDevice* GetScalingDevice() const { return m_oDevices.Scaling(); }
  CDataDump* GetDataDump() const { return m_pDataDump.get(); }
  CColorMatcher* GetGraphicsMatcher() { return &m_oGraphicsMatcher; }
  CColorMatcher* GetPhotoMatcher() { return &m_oPhotoMatcher; }
  CColorMatcher* GetTextMatcher() { return &m_oTextMatcher; }
  DWORD GetState() const { return m_dwState; }
  void SetState(DWORD state) { m_dwState = state; }
  DWORD GetRopOverride() const { return m_dwRopOverride; }
  [[nodiscard]] BOOL IsReset() const { return m_bReset; }
  const _TBandInfo* GetBandInfo() const { return m_poBandInfo.get(); }
  LPCWSTR GetDocumentName() const { return m_wszDocumentName; }
  HPALETTE GetDefaultPalette() const { return m_hDefaultPalette.get(); }
  // The spooler's record of the job (from LocalAlloc), kept until the processor goes.
  JOB_INFO_2W* GetJobInfo() const { return m_pJobInfo.get(); }
  void SetJobInfo(JOB_INFO_2W* jobInfo) { m_pJobInfo.reset(jobInfo); }

  // The only path of job-level commands to the printer: the PDEV's printer handle, after the
  // forced-port copy where the machine allows it. TRUE without a write for no bytes. The commands
  // come to it through the job output, after the page data held before them.
  [[nodiscard]] virtual BOOL WritePrinter(const void* bytes, DWORD length);

  // One command of the job, start of page or end of job phases.
  [[nodiscard]] BOOL GenerateCommand(DWORD commandId);
  // The document phase, once per document; a failed write ends it with FALSE, and the phase still
  // counts as sent so that the following pages go on.
  [[nodiscard]] BOOL ProcessStartDocCommands();

  // FALSE when the job's record, its attributes or its names could not be read: sent without them,
  // the job would go unaccounted and unnamed.
  [[nodiscard]] BOOL VSendCommonHeaderInfo(PDEVOBJ pdevobj);
  [[nodiscard]] BOOL GeneratePJLPaperSize();
  // "@PJL SET <name>MARGIN = <decipoints>", the margin first rounded up to whole device pixels.
  [[nodiscard]] BOOL GenerateMarginsPJL(LPCSTR name, DWORD microns);
  [[nodiscard]] BOOL GenerateGrayAdjustmentsPJL();
  [[nodiscard]] BOOL BSendCustomPaperSizeCommand();
  [[nodiscard]] BOOL SendPCL3GUIMediaCommand();
  // A PCL raster configuration command: the format's "%d" is the count of value bytes plus 3 and
  // each "$" stands for a zero byte; the value follows, most significant byte first.
  [[nodiscard]] BOOL BSendRasterCommand(ULONGLONG value, LPCSTR format);
  [[nodiscard]] BOOL BSendUnitofMeasureCommand();
  // The page in the paper feed's direction, in units per inch.
  [[nodiscard]] BOOL CalculatePaperSize(DWORD* width, DWORD* length, DWORD unitsPerInch);
  // The printable area plus the margins, each rounded up to whole device pixels, in units per inch.
  void VGetPaperDimensions(DWORD* width, DWORD* length, DWORD unitsPerInch);

  // The decimal value at the start of a text (sign and digits), saturated to the LONG range.
  static LONG DecimalValue(LPCWSTR text, size_t maxChars);

 protected:
  // The output devices; a test puts devices of its own in their place.
  virtual std::unique_ptr<CDocumentVirtualDevice> NewOutputDevice(DWORD pdlType);
  virtual std::unique_ptr<CVirtualDevice> NewScalingDevice();
  // Wraps the output device in the scaling device, which takes over its capability flags.
  virtual void WrapInScalingDevice(CVirtualDevice* scaling, CVirtualDevice* inner);
  // The end-of-job launches: the job's web page in a browser on the user's desktop, and whether
  // the installed printer utility takes a job identifier.
  virtual void LaunchJobWebPage(HANDLE hPrinter, DWORD printEnvironment, LPCWSTR address, DWORD browserMode);
  [[nodiscard]] virtual BOOL PrinterUtilityTakesJobUuid();

  PDEVOBJ m_pDevObj;

 private:
  struct LocalFreeDeleter {
    void operator()(void* block) const;
  };
  struct PaletteDeleter {
    void operator()(HPALETTE palette) const;
  };

  enum class PortKind { Usb, Network, Other };

  // The job settings and the private record, each missing one refused with its log line.
  bool HasSettings(LPCWSTR where, int line) const;
  // A member the operation needs; a missing one is refused with the text.
  static bool Has(const void* member, LPCWSTR where, int line, LPCWSTR text);
  // The page operations' members: the object device, the output buffer, the settings and record.
  bool HasPageMembers(LPCWSTR where, int line) const;
  [[nodiscard]] BOOL AllPageDataHandedOver(LPCWSTR where, int line) const;
  PortKind JobPort();
  // The drawing target's band for the band information.
  [[nodiscard]] BOOL SetDrawingTargetBand(LPCWSTR where, int line, SURFOBJ* pso);
  [[nodiscard]] BOOL StartDevicePage(LPCWSTR where, SURFOBJ* pso);
  [[nodiscard]] BOOL CallUnidrv(DWORD index, SURFOBJ* pso);
  // Emits the phase's commands one by one; FALSE when one of them failed (the phase still counts
  // as emitted, as a document phase does).
  [[nodiscard]] BOOL GeneratePhase(DWORD phase);

  _TOemPdev* Record() const;
  [[nodiscard]] BOOL StartJob();
  [[nodiscard]] BOOL WriteText(LPCSTR text);

  std::unique_ptr<JOB_INFO_2W, LocalFreeDeleter> m_pJobInfo;
  DWORD m_dwState;
  DWORD m_dwRopOverride;  // 0xFFFF0000: none
  BOOL m_bReset;
  bool m_bPrinterMakesCopies = false;
  WCHAR m_wszDocumentName[DocumentNameChars];
  std::unique_ptr<std::remove_pointer_t<HPALETTE>, PaletteDeleter> m_hDefaultPalette;
  std::unique_ptr<CJobSettings> m_pJobConfig;
  std::unique_ptr<_TBandInfo> m_poBandInfo;
  CColorMatcher m_oGraphicsMatcher;
  CColorMatcher m_oPhotoMatcher;
  CColorMatcher m_oTextMatcher;
  // The object device, the frame buffer of sleek mode, the scaling wrapper of a scaled job, and the
  // drawing target and band output among them.
  CDeviceChain m_oDevices;
  std::unique_ptr<CDataDump> m_pDataDump;
  std::unique_ptr<CPrinterService> m_pPrinterService;
  CJobOutput m_oOutput;  // page data and commands in order; commands through WritePrinter
  CJobCommandWriter m_oCommands;
};
