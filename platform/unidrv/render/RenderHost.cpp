#include "standin/RenderHost.h"

#include <winddiui.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "GpdDescription.h"
#include "OutputProblem.h"
#include "OutputTexts.h"
#include "PrintProcessorPlayback.h"
#include "RenderDevice.h"
#include "RenderDriverHelper.h"
#include "RenderPlugin.h"
#include "standin/KernelHandle.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/Spooler.h"

namespace standin {

namespace {

constexpr DWORD kMaxDescriptionBytes = 1 << 20;
// The printer description's command that has the printer make the copies.
constexpr char kCopyCommand[] = "CmdCopies";

std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
  return text;
}

bool IsIniFile(const std::u16string& path) {
  if (path.size() < 4) return false;
  return Upper(path.substr(path.size() - 4)) == u".INI";
}

std::string DescriptionText(const WCHAR* path) {
  std::string text;
  if (path == nullptr) return text;
  const KernelHandle file = OwnedFile(
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return text;
  text.resize(kMaxDescriptionBytes);
  DWORD read = 0;
  if (!ReadFile(file.get(), text.data(), kMaxDescriptionBytes, &read, nullptr)) read = 0;
  text.resize(read);
  return text;
}

// The rendering plug-in an INI among the driver's dependent files names.
std::u16string PluginPathOf(const DRIVER_INFO_3W& driver) {
  for (const WCHAR* file = driver.pDependentFiles; file != nullptr && *file != 0;
       file += std::u16string(file).size() + 1) {
    if (!IsIniFile(file)) continue;
    WCHAR value[MAX_PATH] = {};
    if (GetPrivateProfileStringW(u"OEMFiles", u"OEMDriverFile1", u"", value, MAX_PATH, file) > 0) {
      return FolderOf(file) + u"\\" + value;
    }
  }
  return std::u16string();
}

std::vector<BYTE> DefaultDevmode(const std::u16string& printerName, DWORD privateBytes) {
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + privateBytes);
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  printerName.copy(devmode->dmDeviceName, CCHDEVICENAME - 1);
  devmode->dmSpecVersion = DM_SPECVERSION;
  devmode->dmSize = sizeof(DEVMODEW);
  devmode->dmDriverExtra = static_cast<WORD>(privateBytes);
  devmode->dmFields = DM_ORIENTATION | DM_COPIES;
  devmode->dmOrientation = DMORIENT_PORTRAIT;
  devmode->dmCopies = 1;
  return bytes;
}

std::string PageText(ULONG index) { return "page " + std::to_string(index + 1); }

// The devmode a device context of the printer is made (or reset) with: the application's, as the
// printer's driver answers the document event the platform raises for it (the PRE event hands back
// the driver's own copy, the POST event gives that copy back to be freed). Empty when the driver
// fails the event, as the platform then fails the context; the devmode as given when the driver
// answers none.
std::vector<BYTE> DevmodeOfTheDeviceContext(HANDLE printer, std::u16string device, std::vector<BYTE> devmode,
                                            bool reset) {
  if (devmode.size() < sizeof(DEVMODEW)) return devmode;
  auto* given = reinterpret_cast<DEVMODEW*>(devmode.data());
  DOCEVENT_CREATEDCPRE creating{nullptr, device.data(), given, FALSE};
  DEVMODEW* driversCopy = nullptr;
  const int answer = reset ? DocumentEvent(printer, nullptr, DOCUMENTEVENT_RESETDCPRE, sizeof(given), &given,
                                           sizeof(driversCopy), &driversCopy)
                           : DocumentEvent(printer, nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof(creating), &creating,
                                           sizeof(driversCopy), &driversCopy);
  if (answer == DOCUMENTEVENT_FAILURE) return {};
  if (answer != DOCUMENTEVENT_SUCCESS || driversCopy == nullptr) return devmode;
  const auto* bytes = reinterpret_cast<const BYTE*>(driversCopy);
  std::vector<BYTE> taken(bytes, bytes + driversCopy->dmSize + driversCopy->dmDriverExtra);
  // The driver frees its copy; a POST event it fails changes nothing of the context. A copy that no
  // POST event took back (the driver could not be reached, or failed before it freed it) is freed
  // here, on the local heap where drivers make the copies they hand out, so that nothing leaks.
  static_cast<void>(DocumentEvent(printer, nullptr, reset ? DOCUMENTEVENT_RESETDCPOST : DOCUMENTEVENT_CREATEDCPOST,
                                  sizeof(driversCopy), &driversCopy, 0, nullptr));
  if (driversCopy != nullptr) LocalFree(driversCopy);
  return taken;
}

// The print processor the driver package brings ("[ComponentFiles]" Component_F_B of its INI), by
// its file name without the extension, as the printer names it; empty when it brings none.
std::u16string DriversPrintProcessor(const DRIVER_INFO_3W& driver) {
  for (const WCHAR* file = driver.pDependentFiles; file != nullptr && *file != 0;
       file += std::u16string(file).size() + 1) {
    WCHAR value[MAX_PATH] = {};
    if (IsIniFile(file) &&
        GetPrivateProfileStringW(u"ComponentFiles", u"Component_F_B", u"", value, MAX_PATH, file) > 0) {
      const std::u16string name = value;
      return name.substr(0, name.find(u'.'));
    }
  }
  return std::u16string();
}

// Whether the printer's print processor (PRINTER_INFO_2) is the driver's own, which its UI puts
// on the printer as it is added: that print processor asks the driver for the job's data before it
// plays the pages (PrintProcessorPlayback); the platform's own plays them as they are.
bool PlaysThroughDriversPrintProcessor(HANDLE printer, const DRIVER_INFO_3W& driver) {
  const std::u16string own = DriversPrintProcessor(driver);
  if (own.empty()) return false;
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed == 0 || !GetPrinterW(printer, 2, info.data(), needed, &needed)) return false;
  const WCHAR* named = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPrintProcessor;
  return named != nullptr && Upper(named) == Upper(own);
}

}  // namespace

struct RenderHost::State {
  HANDLE printer = nullptr;
  std::u16string printerName;
  std::u16string pluginPath;
  bool driversPrintProcessor = false;
  unidrv::GpdDescription description;
  unidrv::CorePaperList papers;
  std::unique_ptr<unidrv::RenderDriverHelper> helper;
  std::unique_ptr<unidrv::RenderPlugin> plugin;

  ~State() {
    plugin.reset();
    helper.reset();
    if (printer != nullptr) ClosePrinter(printer);
  }
};

// One job on the spooler, from StartDocPrinterW to its end or its abort.
class RenderJob {
 public:
  RenderJob(RenderHost::State& host, const RenderJobOptions& options, RenderJobResult& result)
      : m_host(host), m_options(options), m_result(result) {}

  BOOL Run(std::vector<BYTE> devmode, RenderPageSource& source) {
    devmode = DevmodeOfTheDeviceContext(m_host.printer, m_host.printerName, std::move(devmode), false);
    if (devmode.empty()) return Fail("the driver refused the document's settings");
    if (!ReadCopies(devmode)) return FALSE;
    m_jobDevmode = std::move(devmode);
    if (!EnableDevice()) return FALSE;
    SendEscapes();
    MeasurePrintable();
    if (m_options.refusal) {
      if (std::string refusal = m_options.refusal(m_result.escapes); !refusal.empty()) {
        m_result.refused = true;
        return Fail(refusal);
      }
    }
    if (!OpenJob()) return FALSE;
    if (m_playback.PreviewPass() && !CapturePass(source)) return Abort();
    m_result.objectMode = m_device->ObjectMode();
    m_result.bandHeight = m_device->ObjectMode() ? 0 : static_cast<ULONG>(m_device->BandHeight());
    m_result.surfaceSize = m_device->Surface()->sizlBitmap;
    if (!StartDocument()) return FALSE;
    SendCopies();
    const ULONG pages = source.PageCount();
    const ULONG total = static_cast<ULONG>(std::min<ULONGLONG>(ULONGLONG{pages} * m_passes * m_repeats, ~0u));
    m_total = total;
    for (ULONG pass = 0; pass < m_passes; ++pass) {
      // A later pass starts from the job's devmode again when the document changed it.
      if (pass > 0 && !m_options.resetBeforePage.empty() && !ResetTo(m_jobDevmode)) return Abort();
      for (ULONG place = 0; place < pages; ++place) {
        const ULONG index = m_playback.PageAt(place, pages);
        if (!ResetIfAsked(index)) return Abort();
        for (ULONG copy = 0; copy < m_repeats; ++copy) {
          if (!PlayPage(index, source)) return Abort();
          ++m_result.pages;
          if (m_options.progress) m_options.progress(m_result.pages, total);
        }
      }
    }
    if (!Entry<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(Surface(), 0)) return Fail("the driver could not end the document");
    m_jobOpen = false;
    if (!EndDocPrinter(m_host.printer))
      return Fail(OutputFailure(unidrv::OutputTexts::Text(OutputText::SpoolerCouldNotFinish), GetLastError()));
    if (std::optional<SpoolerJob> job = FindSpoolerJob(m_result.jobId)) m_result.bytes = job->bytes;
    return TRUE;
  }

 private:
  template <typename F>
  F Entry(ULONG iFunc) const {
    return m_device->Entry<F>(iFunc);
  }
  SURFOBJ* Surface() const { return m_device->Surface(); }

  BOOL Fail(const std::string& message) {
    if (m_result.error.empty()) m_result.error = message;
    return FALSE;
  }

  // The job ends without its remaining pages; what the spooler took is dropped with it.
  BOOL Abort() {
    if (m_docStarted) Entry<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(Surface(), ED_ABORTDOC);
    if (m_jobOpen) AbortPrinter(m_host.printer);
    m_jobOpen = false;
    return FALSE;
  }

  // The file the job's bytes go to: the document's output file, or the printer's port when it is
  // a file path; empty when they go to a device.
  std::u16string OutputFile() const {
    if (!m_options.outputFile.empty()) return m_options.outputFile;
    DWORD needed = 0;
    GetPrinterW(m_host.printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (needed == 0 || !GetPrinterW(m_host.printer, 2, info.data(), needed, &needed)) return {};
    const WCHAR* port = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPortName;
    const std::u16string name = port ? port : u"";
    const bool drivePath = name.size() > 3 && name[1] == u':' && (name[2] == u'\\' || name[2] == u'/');
    return drivePath || name.rfind(u"\\\\", 0) == 0 ? name : std::u16string();
  }

  // Why the spooler could not take or deliver the job: the output file and the reason when the
  // bytes go to a file, else what failed and the reason.
  std::string OutputFailure(const std::string& what, DWORD error) const {
    const std::u16string file = OutputFile();
    if (!file.empty() && unidrv::OutputProblem::IsTheFiles(file, error))
      return unidrv::OutputProblem::Describe(file, error);
    return unidrv::OutputTexts::Text(OutputText::WhatAndWhy, {what, unidrv::OutputProblem::Reason(error)});
  }

  // The job's device, enabled anew with the job's devmode as it stands.
  BOOL EnableDevice() {
    m_device.reset();
    m_device = unidrv::RenderDevice::Enable(*m_host.plugin, m_host.description, m_host.papers, m_host.printer,
                                            m_host.printerName, m_jobDevmode, m_result.error);
    return m_device && m_device->EnableSurface(m_result.error) && SetUpPlayback();
  }

  // A job the driver asks a preview pass of is played twice in its spool job: first as the capture
  // pass, which the driver keeps as pictures for the preview and sends nothing of, then, on a device
  // enabled anew for the printing pass, as the job the printer gets. The print processor tells the
  // driver which pass it plays (escape 3882) before each starts.
  BOOL CapturePass(RenderPageSource& source) {
    if (!SendPass(FALSE) || !StartDocument()) return FALSE;
    for (ULONG index = 0; index < source.PageCount(); ++index) {
      if (!PlayPage(index, source)) return FALSE;
    }
    m_docStarted = false;
    if (!Entry<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(Surface(), 0)) return Fail("the driver could not end the preview pass");
    m_jobDevmode = unidrv::PrintProcessorPlayback::PrintingPassDevmode(std::move(m_jobDevmode));
    return EnableDevice() && SendPass(TRUE);
  }

  BOOL SendPass(BOOL printing) {
    DWORD pass[3] = {TRUE, static_cast<DWORD>(printing), unidrv::PrintProcessorPlayback::PreviewDpi};
    if (Entry<PFN_DrvEscape>(INDEX_DrvEscape)(Surface(), unidrv::PrintProcessorPlayback::EscapePass, sizeof(pass), pass,
                                              0, nullptr) != 0) {
      return TRUE;
    }
    return Fail("the driver did not take the pass of the job");
  }

  // What the print processor asks of the driver before it plays the pages: a banded page enlarged
  // or reduced is played on a device of the paper printed on, a page turned by a quarter (in either
  // mode) on one of the paper turned; that device takes the first one's place.
  BOOL SetUpPlayback() {
    if (!m_host.driversPrintProcessor) return TRUE;
    m_playback =
        unidrv::PrintProcessorPlayback::Ask(Entry<PFN_DrvEscape>(INDEX_DrvEscape), Surface(), m_device->Devmode());
    // The stamp lies on the page as the document has it: on its paper, before the page is turned.
    m_stamp = m_playback.Stamp().Page(m_device->Geometry().PaperMicrometres());
    if (!m_playback.ReEnables()) return TRUE;
    // The job's devmode stays as the job gave it: the printing pass and a later pass of the copies
    // derive their playing devmode from it again, and a paper turned twice would be unturned.
    m_device.reset();
    m_device = unidrv::RenderDevice::Enable(*m_host.plugin, m_host.description, m_host.papers, m_host.printer,
                                            m_host.printerName, m_playback.PlayingDevmode(m_jobDevmode), m_result.error,
                                            QuarterTurns());
    return m_device && m_device->EnableSurface(m_result.error);
  }

  int QuarterTurns() const { return m_playback.Degrees() / 90; }

  void SendEscapes() {
    auto escape = Entry<PFN_DrvEscape>(INDEX_DrvEscape);
    for (const RenderEscape& request : m_options.escapesBeforeStartDoc) {
      RenderEscape answer = request;
      answer.output.assign(request.outputBytes, 0);
      std::vector<BYTE> input = request.input;
      answer.result =
          escape(Surface(), request.code, static_cast<ULONG>(input.size()), input.empty() ? nullptr : input.data(),
                 request.outputBytes, answer.output.empty() ? nullptr : answer.output.data());
      m_result.escapes.push_back(std::move(answer));
    }
  }

  BOOL OpenJob() {
    std::u16string name = m_options.documentName;
    std::u16string output = m_options.outputFile;
    std::u16string datatype = u"RAW";
    DOC_INFO_1W document{name.data(), output.empty() ? nullptr : output.data(), datatype.data()};
    m_result.jobId = StartDocPrinterW(m_host.printer, 1, reinterpret_cast<LPBYTE>(&document));
    if (m_result.jobId == 0)
      return Fail(OutputFailure(unidrv::OutputTexts::Text(OutputText::SpoolerRefused), GetLastError()));
    m_jobOpen = true;
    return TRUE;
  }

  BOOL StartDocument() {
    std::u16string name = m_options.documentName;
    if (!Entry<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(Surface(), name.data(), m_result.jobId)) {
      Fail("the driver could not start the document");
      return Abort();
    }
    m_docStarted = true;
    return TRUE;
  }

  // The copy count and collation of the devmode; a count above the printer's most fails the job.
  BOOL ReadCopies(const std::vector<BYTE>& devmode) {
    if (devmode.size() < sizeof(DEVMODEW)) return TRUE;
    const auto* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
    if ((publicPart->dmFields & DM_COPIES) && publicPart->dmCopies > 1) {
      m_copies = static_cast<ULONG>(publicPart->dmCopies);
    }
    m_collate = (publicPart->dmFields & DM_COLLATE) && publicPart->dmCollate == DMCOLLATE_TRUE;
    const unsigned most = m_host.description.MaxCopies();
    if (m_copies <= most) return TRUE;
    return Fail("the printer makes at most " + std::to_string(most) + " copies, not " + std::to_string(m_copies));
  }

  // Whose copies they are, settled once the document has started and before its first page. On a
  // device-managed surface the plug-in writes the whole job, copy count included. On the core
  // driver's bands the description's copy command goes out with the job's setup, through the
  // plug-in when it carries a callback id; when there is no such command, or the plug-in does not
  // send it, the core driver plays the pages again and tells the plug-in of one copy.
  void SendCopies() {
    m_passes = 1;
    m_repeats = 1;
    if (m_copies <= 1 || m_device->ObjectMode()) return;
    const unidrv::CoreCommand* command = m_host.description.FindCommand(kCopyCommand);
    if (command != nullptr && command->callbackId != 0 &&
        SUCCEEDED(m_device->SendCallbackCommand(*command, {static_cast<DWORD>(m_copies)}))) {
      return;
    }
    m_device->PlayCopiesInCore();
    // Collated copies are whole passes over the document, the others each page again in a row.
    (m_collate ? m_passes : m_repeats) = m_copies;
  }

  // The application's ResetDC in the middle of the document: the new PDEV takes over the old one's
  // state, the old one goes, and the document goes on on the new one.
  BOOL ResetIfAsked(ULONG index) {
    for (const auto& [page, devmode] : m_options.resetBeforePage) {
      if (page == index && !ResetTo(devmode)) return FALSE;
    }
    return TRUE;
  }

  // The copies stay as the job settled them, and the paper the pages are played on.
  BOOL ResetTo(std::vector<BYTE> devmode) {
    devmode = DevmodeOfTheDeviceContext(m_host.printer, m_host.printerName, std::move(devmode), true);
    if (devmode.empty()) return Fail("the driver refused the document's new settings");
    devmode = m_playback.PlayingDevmode(std::move(devmode));
    std::unique_ptr<unidrv::RenderDevice> next =
        unidrv::RenderDevice::Enable(*m_host.plugin, m_host.description, m_host.papers, m_host.printer,
                                     m_host.printerName, std::move(devmode), m_result.error, QuarterTurns());
    if (!next) return FALSE;
    if (m_passes * m_repeats > 1) next->PlayCopiesInCore();
    if (FAILED(m_host.plugin->Uni().ResetPDEV(m_device->DevObj(), next->DevObj()))) {
      return Fail("the driver could not take over the document after the devmode changed");
    }
    m_device->DisableSurface();
    m_docStarted = false;
    m_device = std::move(next);
    return m_device->EnableSurface(m_result.error) && StartDocument();
  }

  RenderBand BandAt(POINTL origin) const {
    const unidrv::RenderGeometry& geometry = m_device->Geometry();
    RenderBand band;
    band.surface = Surface();
    band.palette = m_device->Palette();
    band.dpiX = geometry.DpiX();
    band.dpiY = geometry.DpiY();
    band.origin = POINTL{geometry.PrintableOrigin().x + origin.x, geometry.PrintableOrigin().y + origin.y};
    band.size = Surface()->sizlBitmap;
    band.world = m_playback.World(Sheet());
    return band;
  }

  unidrv::PrintProcessorPlayback::Sheet Sheet() const {
    const unidrv::RenderGeometry& geometry = m_device->Geometry();
    return {geometry.Paper(), geometry.PrintableOrigin(), geometry.Printable(), geometry.DpiX(), geometry.DpiY()};
  }

  // Where the pages laid on the paper print (RenderJobResult::printableOnPaper and paperPrinted):
  // the printable area taken back through the print processor's turn and enlarging or reducing.
  void MeasurePrintable() {
    const unidrv::PrintProcessorPlayback::Sheet sheet = Sheet();
    const XFORM world = m_playback.World(sheet);
    const double determinant =
        static_cast<double>(world.eM11) * world.eM22 - static_cast<double>(world.eM12) * world.eM21;
    if (determinant == 0 || sheet.dpiX <= 0 || sheet.dpiY <= 0) return;
    constexpr double kMicronsPerInch = 25400;
    double left = std::numeric_limits<double>::max(), top = left, right = -left, bottom = -left;
    const double originX = sheet.printableOrigin.x, originY = sheet.printableOrigin.y;
    for (const double x : {originX, originX + sheet.printable.cx}) {
      for (const double y : {originY, originY + sheet.printable.cy}) {
        const double u = x - world.eDx, v = y - world.eDy;
        const double pageX = (u * world.eM22 - v * world.eM21) / determinant;
        const double pageY = (v * world.eM11 - u * world.eM12) / determinant;
        left = std::min(left, pageX);
        right = std::max(right, pageX);
        top = std::min(top, pageY);
        bottom = std::max(bottom, pageY);
      }
    }
    const auto microns = [](double pixels, LONG dpi) {
      return static_cast<LONG>(
          std::clamp(std::lround(pixels * kMicronsPerInch / dpi), long{INT32_MIN}, long{INT32_MAX}));
    };
    m_result.printableOnPaper = RECTL{microns(left, sheet.dpiX), microns(top, sheet.dpiY), microns(right, sheet.dpiX),
                                      microns(bottom, sheet.dpiY)};
    m_result.paperPrinted = std::sqrt(std::abs(determinant));
  }

  // The stamp of the page on the band, as the page is played.
  BOOL PlayStamp(const RenderBand& band, std::string& error) const {
    return PrintDocumentPages(*m_stamp).PlayPage(0, band, error);
  }

  bool Stamped(ULONG index) const { return m_stamp != nullptr && m_playback.Stamp().OnPage(index); }

  BOOL DrawingFailed(ULONG index, const std::string& error) {
    return Fail(PageText(index) + " could not be drawn" + (error.empty() ? std::string() : ": " + error));
  }

  // The page on the band, with its stamp under or over its drawing.
  BOOL Play(ULONG index, RenderPageSource& source, POINTL origin) {
    std::string error;
    const RenderBand band = BandAt(origin);
    const bool stamped = Stamped(index);
    const bool over = m_playback.Stamp().Over();
    if ((!stamped || over || PlayStamp(band, error)) && source.PlayPage(index, band, error) &&
        (!stamped || !over || PlayStamp(band, error))) {
      return TRUE;
    }
    return DrawingFailed(index, error);
  }

  // Rows of the band at origin, as the driver asks for them; the band's drawing is made at the
  // first ask and kept for the band's other rows.
  BOOL PlayRows(ULONG index, RenderPageSource& source, POINTL origin, std::unique_ptr<PageStrips>& strips, LONG top,
                LONG bottom) {
    std::string error;
    if (!strips) strips = source.PlayInStrips(index, BandAt(origin), error);
    if (strips && strips->PlayRows(top, bottom, error)) return TRUE;
    return DrawingFailed(index, error);
  }

  // A page's bands drawn in strips end with the page, also when the page fails.
  class StripsOffer {
   public:
    StripsOffer(unidrv::RenderDevice& device, bool offered) : m_device(device) { m_device.OfferStrips(offered); }
    ~StripsOffer() { m_device.OfferStrips(false); }
    StripsOffer(const StripsOffer&) = delete;
    StripsOffer& operator=(const StripsOffer&) = delete;

   private:
    unidrv::RenderDevice& m_device;
  };

  // Object mode: the page is drawn once on the device's surface. Raster mode: band by band until
  // the driver answers the end of the page (-1, -1). The engine draws each band as the driver
  // prepared it: erasing the band belongs to the driver's StartBanding and NextBand (the core
  // driver's own, or the plug-in's that take them over), so a band is erased once. A page the
  // source can play in strips, without a stamp, is offered them: when the plug-in pulls them
  // (standin/CoreBandStrips.h) a band is drawn only as the plug-in asks for its rows in NextBand,
  // each strip erased as it is drawn.
  BOOL PlayPage(ULONG index, RenderPageSource& source) {
    if (!Entry<PFN_DrvStartPage>(INDEX_DrvStartPage)(Surface())) {
      return Fail("the driver could not start " + PageText(index));
    }
    if (m_device->ObjectMode()) {
      if (!Play(index, source, POINTL{0, 0})) return FALSE;
    } else {
      POINTL origin{0, 0};
      const StripsOffer offer(*m_device, source.PlaysInStrips() && !Stamped(index));
      if (!Entry<PFN_DrvStartBanding>(INDEX_DrvStartBanding)(Surface(), &origin)) {
        return Fail("the driver could not start the bands of " + PageText(index));
      }
      const bool inStrips = m_device->PullsBands();
      const LONG height = m_device->Geometry().Printable().cy;
      const LONG bandHeight = std::max<LONG>(1, m_device->BandHeight());
      const LONG maxBands = height / bandHeight + 2;
      const LONG bands = (height + bandHeight - 1) / bandHeight;
      for (LONG band = 0; !(origin.x == -1 && origin.y == -1); ++band) {
        if (band > maxBands) return Fail("the driver never ended the bands of " + PageText(index));
        std::unique_ptr<PageStrips> strips;
        if (inStrips) {
          m_device->SetRowPainter([this, index, &source, &strips, bandOrigin = origin](LONG top, LONG bottom) {
            return PlayRows(index, source, bandOrigin, strips, top, bottom);
          });
        } else if (!Play(index, source, origin)) {
          return FALSE;
        }
        if (m_options.bandProgress) {
          m_options.bandProgress(m_result.pages + 1, m_total, static_cast<ULONG>(band + 1),
                                 static_cast<ULONG>(std::max<LONG>(band + 1, bands)));
        }
        const BOOL sent = Entry<PFN_DrvNextBand>(INDEX_DrvNextBand)(Surface(), &origin);
        m_device->SetRowPainter(nullptr);
        if (!sent) return Fail("the driver could not send a band of " + PageText(index));
      }
    }
    if (!Entry<PFN_DrvSendPage>(INDEX_DrvSendPage)(Surface()))
      return Fail("the driver could not send " + PageText(index));
    return TRUE;
  }

  RenderHost::State& m_host;
  const RenderJobOptions& m_options;
  RenderJobResult& m_result;
  std::unique_ptr<unidrv::RenderDevice> m_device;
  std::vector<BYTE> m_jobDevmode;  // as the first PDEV got it
  ULONG m_total = 0;               // the pages the job plays, copies played again included
  unidrv::PrintProcessorPlayback m_playback;
  std::unique_ptr<standin::PrintDocument> m_stamp;  // null: no stamp
  ULONG m_copies = 1;                               // the devmode's copy count
  bool m_collate = false;
  ULONG m_passes = 1;   // the core driver's passes over the document
  ULONG m_repeats = 1;  // and its plays of each page in a row
  bool m_jobOpen = false;
  bool m_docStarted = false;
};

RenderHost::RenderHost(std::unique_ptr<State> state) : m_state(std::move(state)) {}

RenderHost::~RenderHost() = default;

std::unique_ptr<RenderHost> RenderHost::Open(const std::u16string& printerName, std::string& error) {
  auto state = std::make_unique<State>();
  state->printerName = printerName;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(printerName.c_str(), &state->printer, &defaults)) {
    error = "the printer could not be opened";
    return nullptr;
  }
  DWORD needed = 0;
  GetPrinterDriverW(state->printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> block(needed);
  if (needed == 0 || !GetPrinterDriverW(state->printer, nullptr, 3, block.data(), needed, &needed)) {
    error = "the printer's driver could not be read";
    return nullptr;
  }
  const auto* driver = reinterpret_cast<const DRIVER_INFO_3W*>(block.data());
  state->driversPrintProcessor = PlaysThroughDriversPrintProcessor(state->printer, *driver);
  state->description = unidrv::GpdDescription::Parse(DescriptionText(driver->pDataFile));
  state->papers = unidrv::CorePaperList::From(state->description);
  state->pluginPath = PluginPathOf(*driver);
  if (state->pluginPath.empty()) {
    error = "the printer's driver names no rendering plug-in";
    return nullptr;
  }
  state->helper = std::make_unique<unidrv::RenderDriverHelper>(state->description);
  state->plugin = unidrv::RenderPlugin::Load(state->pluginPath, state->helper.get(), state->printer, error);
  if (!state->plugin) return nullptr;
  return std::unique_ptr<RenderHost>(new RenderHost(std::move(state)));
}

const std::u16string& RenderHost::PluginPath() const { return m_state->pluginPath; }

DWORD RenderHost::PluginDevmodeBytes() const { return m_state->plugin->PrivateDevmodeBytes(); }

SIZEL RenderHost::PaperMicrometres(const std::vector<BYTE>& devmode) const {
  const DEVMODEW* publicPart =
      devmode.size() >= sizeof(DEVMODEW) ? reinterpret_cast<const DEVMODEW*>(devmode.data()) : nullptr;
  std::string error;
  const std::optional<unidrv::RenderGeometry> geometry = unidrv::RenderGeometry::FromDevmode(
      publicPart, m_state->papers, unidrv::PrinterForms::Of(m_state->printer), error);
  return geometry ? geometry->PaperMicrometres() : SIZEL{0, 0};
}

BOOL RenderHost::Print(const std::vector<BYTE>& devmode, RenderPageSource& source, const RenderJobOptions& options,
                       RenderJobResult& result) {
  result = RenderJobResult{};
  RenderJob job(*m_state, options, result);
  return job.Run(devmode.empty() ? DefaultDevmode(m_state->printerName, PluginDevmodeBytes()) : devmode, source);
}

}  // namespace standin
