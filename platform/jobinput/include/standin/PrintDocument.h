// The application side of printing: a job's file read once into pages (standin/PageModel.h) and
// played, page by page and band by band, as the platform's drawing calls onto a driver's surface
// through the engine's dispatch (standin/GdiEngine.h), so that the driver's hooks get the calls and
// the engine draws what a driver leaves to it.
//
// Formats, recognised by their content, never by the file's name:
// - PDF: every page, its paths, fills, strokes, clips, pictures and glyphs;
// - PNG and JPEG: one page with the picture fitted to the page, centred, its aspect kept;
// - the job text form (docs/man/ocel-job.5.md): one drawing call a line, for exact tests.
//
// Bad input never throws, crashes or grows without bound: Open answers null with a message. The
// limits below hold for every reader; a document beyond them is refused, not cut short.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standin/PageModel.h"
#include "winddi.h"
#include "wingdi_draw.h"

namespace standin {

struct OpenOptions {
  // The page a picture job is fitted to, in points; 0 x 0: the picture at its own resolution (its
  // file's density, 150 dpi when it declares none) on a page of its size, for a print to fit to the
  // paper (Page::fitToPaper).
  double pictureWidth = 0;
  double pictureHeight = 0;
  std::uint32_t maxPages = 10000;
  // Largest picture, in pixels (width x height), and all pictures of a document together.
  std::uint64_t maxImagePixels = 100'000'000;
  std::uint64_t maxDocumentImagePixels = 400'000'000;
  std::uint32_t maxImageSide = 65535;
  // Largest file read, and largest page side in points (200 m).
  std::uint64_t maxFileBytes = 2ull << 30;
  double maxPageSide = 200.0 / 0.0254 * 72.0;
  // Drawing calls of one page, all kinds together, clips and the tiles and forms a PDF repeats
  // counted as they are made.
  std::uint32_t maxRecordsPerPage = 2'000'000;
  // Points of all paths of one page (about 17 bytes each in the page model).
  std::uint64_t maxPointsPerPage = 20'000'000;
  // Clips nested in one another.
  std::uint32_t maxClipDepth = 256;
};

// Where a page is played: the driver's surface, the device palette of its colours (null: the
// format's own, blue in the low byte for 16, 24 and 32 bits), the device resolution, and the band
// being drawn in device pixels of the page. A band size of 0 x 0 is the whole surface (an unbanded
// page has its band at 0, 0). Drawing is offset by the band's origin and clipped to the band; bands
// may be played in any order, each as often as needed. The world transform places the page's
// device pixels on the paper's, as a print processor plays a page enlarged, reduced or turned.
struct PlayTarget {
  SURFOBJ* surface = nullptr;
  HPALETTE palette = nullptr;
  LONG dpiX = 300;
  LONG dpiY = 300;
  POINTL bandOrigin{0, 0};
  SIZEL bandSize{0, 0};
  XFORM world{1, 0, 0, 1, 0, 0};
};

// A page's drawing on one band, played a strip of the band's rows at a time: the engine draws a
// band so when the driver asks for its rows as it sends them, and a strip small enough to stay in
// the processor's caches is drawn and sent before the next.
class PageStrips {
 public:
  virtual ~PageStrips() = default;
  // Plays the drawing calls that meet rows [top, bottom) of the band, clipped to those rows: they
  // come out as the rows of the band played whole. FALSE with a message as PlayPage.
  [[nodiscard]] virtual BOOL PlayRows(LONG top, LONG bottom, std::string& error) = 0;
};

// Records a page of a document anew as it is asked for, for a document that holds its pages'
// sizes only: a long document then holds one page's drawing, not every page's.
class PageRecorder {
 public:
  virtual ~PageRecorder() = default;
  // The drawing of the page at index (below the document's page count); false with a message.
  [[nodiscard]] virtual bool Record(ULONG index, Page& page, std::string& error) = 0;
};

class PrintDocument {
 public:
  // The document in a file, or null with a message in error.
  static std::unique_ptr<PrintDocument> Open(const std::string& path, std::string& error,
                                             const OpenOptions& options = {});
  // The document in memory. Pictures named by a text form are looked up relative to baseFolder
  // (empty: a text form may not name pictures).
  static std::unique_ptr<PrintDocument> FromBytes(std::string_view bytes, const std::string& baseFolder,
                                                  std::string& error, const OpenOptions& options = {});
  explicit PrintDocument(std::vector<Page> pages);
  // Pages of their size and fitToPaper only, drawn by the recorder as each is asked for; the page
  // asked for last is held until another is.
  PrintDocument(std::vector<Page> pages, std::unique_ptr<PageRecorder> recorder);
  ~PrintDocument();
  PrintDocument(const PrintDocument&) = delete;
  PrintDocument& operator=(const PrintDocument&) = delete;

  ULONG PageCount() const { return static_cast<ULONG>(m_pages.size()); }
  // The page's model (index below PageCount()), valid until another page is asked for; a page the
  // recorder cannot draw again has its size and no drawing.
  const Page& PageAt(ULONG index) const;
  // Whether the page is a picture fitted to the paper it prints on.
  bool FitsToPaper(ULONG index) const { return index < m_pages.size() && m_pages[index].fitToPaper; }
  // The page's size in micrometres, and in device pixels at a resolution.
  SIZEL PageSizeMicrometres(ULONG index) const;
  SIZEL PageSizePixels(ULONG index, LONG dpiX, LONG dpiY) const;

  // Plays a page's drawing calls onto the target's band. FALSE with a message when the index or
  // target is bad or the driver and the engine both refused a call (the other calls are still made).
  BOOL PlayPage(ULONG index, const PlayTarget& target, std::string& error) const;
  // The page's drawing on the target's band, to be played in strips of rows; null with a message
  // when the index is bad. The document and the target's surface outlive it, and no other page of
  // the document is asked for while it plays.
  std::unique_ptr<PageStrips> PlayInStrips(ULONG index, const PlayTarget& target, std::string& error) const;

 private:
  bool HasPage(ULONG index, std::string& error) const;
  // The page with its drawing; null with a message when the index is bad or the page cannot be
  // recorded again.
  const Page* Drawn(ULONG index, std::string& error) const;

  std::vector<Page> m_pages;
  std::unique_ptr<PageRecorder> m_recorder;  // null: the pages hold their drawing
  // The page the recorder drew last (m_heldIndex; PageCount(): none).
  mutable Page m_held;
  mutable ULONG m_heldIndex = 0;
};

}  // namespace standin
