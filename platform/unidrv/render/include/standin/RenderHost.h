// The core printer driver's render side for one printer, as the platform runs it when a job is
// rendered: it loads the rendering plug-in the driver names ("[OEMFiles]" OEMDriverFile1 of an INI
// among the driver's dependent files) through its class factory, publishes its driver helper
// (IPrintOemDriverUni), enables the driver, and for each job enables a PDEV from the job's devmode,
// chooses object mode (a device-managed surface the plug-in draws on) or banded raster mode (an
// engine bitmap of the band size) from the plug-in's answers, plays the job's pages as the
// platform's document, page, band and drawing calls through the graphics engine, and writes the
// page data and the plug-in's job-level commands to the spooler job in call order. In object mode
// the plug-in makes the copies; in raster mode the description's copy command goes to the plug-in,
// and when there is none or the plug-in does not send it, the pages are played again.
#pragma once

#include <windows.h>
#include <printoem.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "standin/PrintDocument.h"

namespace standin {

// Where a page is drawn: the surface, its device palette (null: the format's own), the device
// resolution, the page's device pixel shown at the surface's pixel (0, 0), the part of the
// surface to draw, and the world transform that places the page's device pixels on the paper's
// (the print processor's enlarging, reducing or turning of the page).
struct RenderBand {
  SURFOBJ* surface = nullptr;
  HPALETTE palette = nullptr;
  LONG dpiX = 300;
  LONG dpiY = 300;
  POINTL origin{0, 0};
  SIZEL size{0, 0};
  XFORM world{1, 0, 0, 1, 0, 0};
};

// The pages of a job, as an application draws them.
class RenderPageSource {
 public:
  virtual ~RenderPageSource() = default;
  virtual ULONG PageCount() const = 0;
  // Draws a page (index below PageCount()) onto the band through the engine's dispatch; FALSE with
  // a message when the drawing failed.
  virtual BOOL PlayPage(ULONG index, const RenderBand& band, std::string& error) = 0;
  // A page's drawing on a band, to be played in strips of the band's rows as the driver sends them;
  // null (a source that plays bands whole only, as by default), or null with a message.
  virtual std::unique_ptr<PageStrips> PlayInStrips(ULONG /*index*/, const RenderBand& /*band*/,
                                                   std::string& /*error*/) {
    return nullptr;
  }
  virtual bool PlaysInStrips() const { return false; }
};

// An escape an application or the print processor sends to the driver (DrvEscape) before the
// document starts, and what the driver answered.
struct RenderEscape {
  ULONG code = 0;
  std::vector<BYTE> input;
  ULONG outputBytes = 0;  // room offered for the answer
  ULONG result = 0;
  std::vector<BYTE> output;
};

struct RenderJobOptions {
  std::u16string documentName = u"Document";
  std::u16string outputFile;  // DOC_INFO_1W.pOutputFile; empty: the printer's port
  std::vector<RenderEscape> escapesBeforeStartDoc;
  // Devmodes the application switches to in the middle of the document (ResetDC), each before the
  // page of its index (0 is the first page).
  std::vector<std::pair<ULONG, std::vector<BYTE>>> resetBeforePage;
  // Called after each page with the pages done and the page count.
  std::function<void(ULONG done, ULONG total)> progress;
  // Called in raster mode after each band with the page being played (from 1), the page count,
  // and the bands of that page done and expected (the printable area over the band height).
  std::function<void(ULONG page, ULONG total, ULONG bandsDone, ULONG bands)> bandProgress;
  // Asked with the answers to the escapes above before the spooler job opens: a message refuses
  // the job with it, and nothing reaches the port; an empty one lets it go on.
  std::function<std::string(const std::vector<RenderEscape>& answers)> refusal;
};

struct RenderJobResult {
  DWORD jobId = 0;
  ULONG pages = 0;      // pages sent, with the copies the core driver played again
  ULONGLONG bytes = 0;  // what the spooler job holds
  bool objectMode = false;
  ULONG bandHeight = 0;  // rows of a band in raster mode
  SIZEL surfaceSize{0, 0};
  std::string error;                  // why the job failed
  bool refused = false;               // by the refusal of the options, before the job opened
  std::vector<RenderEscape> escapes;  // the escapes sent before the document, with the answers
  // Where the pages laid on the paper print, known before the refusal is asked: the printable area
  // as it lies on the paper the pages are laid on (micrometres from its corner; the print
  // processor's turn and enlarging or reducing taken back, so it may reach past the paper), and the
  // factor by which the print processor enlarges or reduces that paper (1: neither).
  RECTL printableOnPaper{0, 0, 0, 0};
  double paperPrinted = 1;
};

class RenderHost {
 public:
  // Opens the printer's render side and enables the rendering plug-in; null with a message in error
  // when the printer, its driver or the plug-in cannot be opened or refuses to be enabled.
  static std::unique_ptr<RenderHost> Open(const std::u16string& printerName, std::string& error);
  ~RenderHost();
  RenderHost(const RenderHost&) = delete;
  RenderHost& operator=(const RenderHost&) = delete;

  // The plug-in library as the core driver loaded it (a path in the driver directory).
  const std::u16string& PluginPath() const;
  // The size of the plug-in's private part at the end of a devmode's driver part (0: none).
  DWORD PluginDevmodeBytes() const;

  // The paper a devmode asks for, in micrometres (landscape turns it); {0, 0} when the printer
  // does not have it or only the rendering plug-in knows its length.
  SIZEL PaperMicrometres(const std::vector<BYTE>& devmode) const;

  // Renders a job from a devmode (the public part followed by the driver's parts; empty: a
  // default devmode) to the printer's spooler. FALSE with result.error when the job could not be
  // started or failed; a failed job is aborted, so nothing more reaches the port.
  BOOL Print(const std::vector<BYTE>& devmode, RenderPageSource& source, const RenderJobOptions& options,
             RenderJobResult& result);

 private:
  struct State;
  friend class RenderJob;
  explicit RenderHost(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

}  // namespace standin
