/*
 * Writes preview bitmaps of a print job to the temporary folder, either a whole page at once or
 * band by band. On the page path OEMPPStartPage creates and locks a white 24-bit surface, and
 * OEMPPSendPage writes it to a file and releases it. On the band path OEMPPDumpBand shrinks a band
 * and appends it to the page's file; it uses the scales that OEMPPStartDoc sets, so that has to
 * run first. File numbers and band counts belong to the process, not to the object, and are shared
 * under one lock.
 */
#include "commonrenderextn/preview/CProcessDDIEntry.h"

#include <printoem.h>
#include <strsafe.h>
#include <wingdi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/ScopeExit.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr WCHAR kStartDoc[] = u"CProcessDDIEntry::OEMPPStartDoc";
constexpr WCHAR kStartPage[] = u"CProcessDDIEntry::OEMPPStartPage";
constexpr WCHAR kSendPage[] = u"CProcessDDIEntry::OEMPPSendPage";
constexpr WCHAR kDumpBand[] = u"CProcessDDIEntry::OEMPPDumpBand";
constexpr WCHAR kHeader[] = u"CProcessDDIEntry::GetBitmapInfoHeaderFromSURFOBJ";
constexpr WCHAR kMapBits[] = u"CProcessDDIEntry::MapBits";
constexpr WCHAR kScreenCompatible[] = u"CProcessDDIEntry::BMakeScreenCompatibleBMP";
// Job state 12 and page 3 give [j0012]-[p03].bmp.
constexpr WCHAR kFileName[] = u"[j%04d]-[p%02d].bmp";
constexpr size_t kNameChars = 64;
// Devmode paper sizes whose preview page is taken from the spooler's forms.
constexpr WORD kFormPaperA = 2;
constexpr WORD kFormPaperB = 6;

// The numbering of the files, shared by every capture pass of the process.
struct Counters {
  // Guards the four numbers below. OEMPPDumpBand holds it during its whole file update, so two
  // bands cannot mix their reads and writes of the headers.
  std::mutex lock;
  LONG pageFilePage = 1;
  // Moves on only after a page's last band, so the bands of one page find the same file.
  LONG bandFilePage = 1;
  // 1 means that the next band starts a new file.
  LONG bandNumber = 1;
  // Rows of the current page so far, before scaling and before the cut at the page's end. It is
  // read only from the second band on, so it needs no reset between pages.
  LONG bandRows = 1;
};
Counters& TheCounters() {
  // Built on first use, and once only even when several threads arrive together.
  static Counters counters;
  return counters;
}

LONG Abs(LONG value) { return value < 0 ? -value : value; }

// Rounds a row up to whole 32-bit words, as bitmap rows require: 5 pixels of 24 bits are 120 bits,
// which take 4 words or 16 bytes.
LONG RowBytes(LONG bits, LONG width) { return ((bits * width + 31) / 32) * 4; }

// A file of the temporary folder, closed with the object.
class PreviewFile {
 public:
  // Creating empties an existing file of that name, while opening fails if there is none. The
  // share mode of 0 keeps others from opening the file in the meantime.
  PreviewFile(LPCWSTR path, bool create)
      : m_handle(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, create ? CREATE_ALWAYS : OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~PreviewFile() {
    if (IsOpen()) CloseHandle(m_handle);
  }
  PreviewFile(const PreviewFile&) = delete;
  PreviewFile& operator=(const PreviewFile&) = delete;

  bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
  bool Write(const void* bytes, DWORD count) {
    DWORD written = 0;
    return WriteFile(m_handle, bytes, count, &written, nullptr) && written == count;
  }
  // ReadFile also succeeds at the end of a file with fewer bytes than asked for, so the count has
  // to be compared too.
  bool Read(void* bytes, DWORD count) {
    DWORD read = 0;
    return ReadFile(m_handle, bytes, count, &read, nullptr) && read == count;
  }
  bool Seek(DWORD method) { return SetFilePointer(m_handle, 0, nullptr, method) != INVALID_SET_FILE_POINTER; }

 private:
  HANDLE m_handle;
};

// Frees the path that BGetTempPath hands over, whose block belongs to LocalFree and not to delete.
struct LocalDeleter {
  void operator()(void* block) const { LocalFree(block); }
};

// The file's path in the temporary folder, named by the job and a page number.
std::unique_ptr<WCHAR, LocalDeleter> PreviewPath(const _TOemPdev* poempdev, LONG page) {
  // The result is null when the name cannot be formatted or no temporary path can be had; the
  // callers then write no file.
  WCHAR name[kNameChars];
  if (FAILED(StringCchPrintfW(name, kNameChars, kFileName, static_cast<int>(poempdev->m_dwJobState),
                              static_cast<int>(page))))
    return nullptr;
  LPWSTR path = nullptr;
  if (!CQXCommon::BGetTempPath(&path, name)) return nullptr;
  return std::unique_ptr<WCHAR, LocalDeleter>(path);
}

// Call it straight after the failed open, before another system call can replace the error code.
void LogOpenFailure(LPCWSTR where, ULONG line, LPCWSTR path) {
  ZLogMessage(LogLevel::Error, where, line, u"File open failed ,filename is %s ;error=%d", path,
              static_cast<int>(GetLastError()));
}

// The headers of a page file: the file header, the info header and one white colour entry.
bool WriteImageProcessingBitmapHeaders(PreviewFile* file, const _TBitmapInfoHeader& header) {
  BYTE bytes[CProcessDDIEntry::kPageFileOffset];
  // The file size counts the pixels and everything in front of them, and the same offset tells a
  // reader where the pixels begin.
  const _TBitmapFileHeader fileHeader{_TBitmapFileHeader::kType, header.biSizeImage + CProcessDDIEntry::kPageFileOffset,
                                      0, CProcessDDIEntry::kPageFileOffset};
  fileHeader.Write(bytes);
  std::memcpy(bytes + _TBitmapFileHeader::kBytes, &header, sizeof(header));
  const BYTE white[4] = {0xFF, 0xFF, 0xFF, 0};
  std::memcpy(bytes + _TBitmapFileHeader::kBytes + sizeof(header), white, sizeof(white));
  return file->Write(bytes, sizeof(bytes));
}

// A write that fails part-way gives FALSE but leaves the incomplete file in the folder.
BOOL WriteImageProcessingData(LPCWSTR path, const _TBitmapInfoHeader& header, const BYTE* pixels) {
  PreviewFile file(path, true);
  if (!file.IsOpen()) {
    LogOpenFailure(kSendPage, __LINE__, path);
    return FALSE;
  }
  return WriteImageProcessingBitmapHeaders(&file, header) && file.Write(pixels, header.biSizeImage);
}

// Lays an engine bitmap over the caller's pixel memory and keeps it locked as long as the object
// lives, so that memory has to outlive the object. pso stays null when creating or locking fails,
// which is what callers test.
struct EngineBitmap {
  HBITMAP hbm = nullptr;
  SURFOBJ* pso = nullptr;
  EngineBitmap(SIZEL size, LONG stride, ULONG format, FLONG flags, PVOID bits) {
    hbm = EngCreateBitmap(size, stride, format, flags, bits);
    if (hbm) pso = EngLockSurface(reinterpret_cast<HSURF>(hbm));
  }
  ~EngineBitmap() {
    // Unlocked first, since a surface should not be deleted while it is locked.
    if (pso) EngUnlockSurface(pso);
    if (hbm) EngDeleteSurface(reinterpret_cast<HSURF>(hbm));
  }
};

}  // namespace

// The file format has no gap after the 2-byte type, so the fields are copied one at a time to
// offsets 0, 2, 6 and 10, whatever the layout of the struct in memory.
void _TBitmapFileHeader::Write(BYTE* bytes) const {
  std::memcpy(bytes, &bfType, 2);
  std::memcpy(bytes + 2, &bfSize, 4);
  std::memcpy(bytes + 6, &bfReserved, 4);
  std::memcpy(bytes + 10, &bfOffBits, 4);
}

// The reverse of Write, with the same offsets; the two have to change together.
_TBitmapFileHeader _TBitmapFileHeader::Read(const BYTE* bytes) {
  _TBitmapFileHeader header{};
  std::memcpy(&header.bfType, bytes, 2);
  std::memcpy(&header.bfSize, bytes + 2, 4);
  std::memcpy(&header.bfReserved, bytes + 6, 4);
  std::memcpy(&header.bfOffBits, bytes + 10, 4);
  return header;
}

// The scales start at zero, and BMakeScreenCompatibleBMP refuses a scale of zero, so bands fail
// until OEMPPStartDoc has run.
CProcessDDIEntry::CProcessDDIEntry(CJobSettings* settings)
    : m_lScreenResolutionX(0),
      m_lScreenResolutionY(0),
      m_fScreenScale(0),
      m_fPreviewScale(0),
      m_pso(nullptr),
      m_hSurface(nullptr),
      m_pJobConfig(settings) {}

CProcessDDIEntry::~CProcessDDIEntry() { ReleasePage(); }

void CProcessDDIEntry::ResetCountersForTesting() {
  Counters& counters = TheCounters();
  std::lock_guard<std::mutex> guard(counters.lock);
  counters.pageFilePage = counters.bandFilePage = counters.bandNumber = counters.bandRows = 1;
}

// Clears both members after the release, so it may be called again or with no page at all.
void CProcessDDIEntry::ReleasePage() {
  if (m_pso) EngUnlockSurface(m_pso);
  if (m_hSurface) EngDeleteSurface(reinterpret_cast<HSURF>(m_hSurface));
  m_pso = nullptr;
  m_hSurface = nullptr;
}

DWORD CProcessDDIEntry::DeviceResolution(const _TOemPdev* poempdev) const {
  return poempdev->m_dwDeviceResolution ? poempdev->m_dwDeviceResolution : kDefaultResolution;
}

BOOL CProcessDDIEntry::OEMPPStartDoc(SURFOBJ*, _TOemPdev* poempdev, LPCWSTR, DWORD) {
  if (!poempdev) {
    ZLogMessage(LogLevel::Error, kStartDoc, __LINE__, u"poempdev is NULL");
    return FALSE;
  }
  // The display is opened only to ask for its resolution and is closed again at once.
  HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  if (!display) return FALSE;
  m_lScreenResolutionX = GetDeviceCaps(display, LOGPIXELSX);
  m_lScreenResolutionY = GetDeviceCaps(display, LOGPIXELSY);
  DeleteDC(display);
  // The scales are preview or screen pixels per device pixel: 96 dpi on a 600 dpi device gives
  // 0.16.
  const float device = static_cast<float>(DeviceResolution(poempdev));
  m_fScreenScale = static_cast<float>(m_lScreenResolutionX) / device;
  m_fPreviewScale = static_cast<float>(poempdev->m_dwPreviewResolution) / device;
  return TRUE;
}

BOOL CProcessDDIEntry::OEMPPStartPage(SURFOBJ* pso, _TOemPdev* poempdev) {
  const PDEVOBJ pdevobj = pso ? reinterpret_cast<PDEVOBJ>(pso->dhpdev) : nullptr;
  // The surface leads to the device object through dhpdev, so both are checked before the device
  // object is used.
  if (!pso || !pdevobj || !pdevobj->pdevOEM) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (!poempdev || !m_pJobConfig || !pdevobj->pPublicDM) {
    ZLogMessage(LogLevel::Error, kStartPage, __LINE__, u"poempdev,pJobConfig,pdevobj->pPublicDM or m_pso is NULL");
    return FALSE;
  }
  // A page that was started but not sent still holds its surface, which would leak if it were
  // replaced below.
  ReleasePage();
  const GDIINFO& gdi = m_pJobConfig->GdiInfo();
  // The surface's own resolution, which the capture pass may have brought down to the preview's.
  const ULONGLONG rx = gdi.ulLogPixelsX ? gdi.ulLogPixelsX : DeviceResolution(poempdev);
  const ULONGLONG ry = gdi.ulLogPixelsY                    ? gdi.ulLogPixelsY
                       : poempdev->m_dwRequestedResolution ? poempdev->m_dwRequestedResolution
                                                           : kDefaultResolution;
  // In 64 bits, like the resolutions above, so that the products below do not overflow before they
  // are divided. A preview resolution of 0 gives an empty size, and the page is refused.
  const ULONGLONG p = poempdev->m_dwPreviewResolution;
  ULONGLONG width;
  ULONGLONG height;
  SIZEL paper{};
  const WORD paperSize = poempdev->m_wDevmodePaperSize;
  // These two paper sizes, when printed at 100 percent, are measured by their form. If the lookup
  // fails, the branches below decide as for other papers.
  if ((paperSize == kFormPaperA || paperSize == kFormPaperB) && poempdev->m_dwScalingPercentage == 100 &&
      m_pJobConfig->BGetPaperDimensionsFromPaperIndex(pdevobj->hPrinter, pdevobj->pPublicDM,
                                                      pdevobj->pPublicDM->dmPaperSize, &paper)) {
    if (pdevobj->pPublicDM->dmOrientation == DMORIENT_LANDSCAPE) std::swap(paper.cx, paper.cy);
    // The divisor 254 means the form is measured in tenths of a millimetre. Where ulHorzRes equals
    // szlPhysSize.cx, a width of 2100 at 600 dpi is 4960 device pixels, and at a preview
    // resolution of 96 that makes 793.
    width = static_cast<DWORD>(gdi.ulHorzRes - gdi.szlPhysSize.cx + rx * static_cast<DWORD>(paper.cx) / 254) * p / rx;
    height = static_cast<DWORD>(gdi.ulVertRes - gdi.szlPhysSize.cy + ry * static_cast<DWORD>(paper.cy) / 254) * p / ry;
  } else if (poempdev->m_ePdlType == kPdlPostScript) {
    // PostScript jobs take the size from the device's own resolution fields, the others from the
    // surface they were given.
    width = p * gdi.ulHorzRes / rx;
    height = gdi.ulVertRes * p / ry;
  } else {
    width = p * static_cast<ULONGLONG>(std::max<LONG>(pso->sizlBitmap.cx, 0)) / rx;
    height = static_cast<ULONGLONG>(std::max<LONG>(pso->sizlBitmap.cy, 0)) * p / ry;
  }
  // A page the engine could not address is never attempted.
  if (width == 0 || height == 0 || width > 0x7FFFFFFF / 3 || height > 0x7FFFFFFF / (width * 3 + 3)) width = height = 0;
  // The memory is not cleared on creation because the memset below paints the whole page white.
  m_hSurface = width ? EngCreateBitmap(SIZEL{static_cast<LONG>(width), static_cast<LONG>(height)}, 0, BMF_24BPP,
                                       BMF_NOZEROINIT, nullptr)
                     : nullptr;
  if (!m_hSurface) {
    ZLogMessage(LogLevel::Error, kStartPage, __LINE__, u"m_hSurface is NULL");
    return FALSE;
  }
  // Hook flags of 0 leave the drawing on this surface to the engine.
  EngAssociateSurface(reinterpret_cast<HSURF>(m_hSurface), reinterpret_cast<HDEV>(pdevobj->hEngine), 0);
  m_pso = EngLockSurface(reinterpret_cast<HSURF>(m_hSurface));
  if (!m_pso) {
    ZLogMessage(LogLevel::Error, kStartPage, __LINE__, u"m_pso is NULL");
    // The surface exists although it could not be locked, so it is deleted here and the object is
    // back to having no page.
    ReleasePage();
    return FALSE;
  }
  std::memset(m_pso->pvBits, 0xFF, m_pso->cjBits);
  return TRUE;
}

BOOL CProcessDDIEntry::OEMPPSendPage(_TOemPdev* poempdev, BOOL grayscale) {
  if (!poempdev || !m_pso) {
    ZLogMessage(LogLevel::Error, kSendPage, __LINE__, u"poempdev or m_pso is NULL");
    return FALSE;
  }
  return CaughtAs(kSendPage, __LINE__, LogLevel::Exception, u"General Exception caught", FALSE, [&]() -> BOOL {
    // The page's surface goes once the page is sent, written or not.
    const ScopeExit release([&] { ReleasePage(); });
    _TBitmapInfoHeader header;
    GetBitmapInfoHeaderFromSURFOBJ(m_pso, &header);
    BYTE* pixels = static_cast<BYTE*>(m_pso->pvBits);
    // The pixels are changed in place, which is fine for a surface that is released right after.
    // The swap has to come before the grey conversion, because MapBits takes the third byte of a
    // pixel as red.
    SwapRedAndBlue(&header, pixels, m_pso->cjBits);
    if (grayscale) MapBits(&header, pixels, m_pso->cjBits, TRUE);
    LONG page;
    {
      Counters& counters = TheCounters();
      std::lock_guard<std::mutex> guard(counters.lock);
      // The lock covers only the taking of a number; the file is written outside it. The number is
      // used up even if no file comes of it.
      page = counters.pageFilePage++;
    }
    // The outcome of the write is not passed on, so a page without its file still counts as sent.
    if (auto path = PreviewPath(poempdev, page)) WriteImageProcessingData(path.get(), header, pixels);
    return TRUE;
  });
}

BOOL CProcessDDIEntry::GetBitmapInfoHeaderFromSURFOBJ(SURFOBJ* psoSrc, _TBitmapInfoHeader* header) {
  if (!psoSrc || !header) {
    ZLogMessage(LogLevel::Error, kHeader, __LINE__, u"psoSrc or ptSrcBmpInfoHeader is NULL");
    return FALSE;
  }
  // Indexed by the engine's format number, where BMF_1BPP is 1 and BMF_32BPP is 6. Later formats,
  // such as the run-length ones, get 0 bits, and the pixel routines below then leave them alone.
  static constexpr WORD kBits[] = {0, 1, 4, 8, 16, 24, 32};
  *header = _TBitmapInfoHeader{};
  header->biSize = sizeof(_TBitmapInfoHeader);
  header->biWidth = psoSrc->sizlBitmap.cx;
  header->biHeight = psoSrc->sizlBitmap.cy;
  header->biPlanes = 1;
  header->biBitCount = psoSrc->iBitmapFormat < std::size(kBits) ? kBits[psoSrc->iBitmapFormat] : 0;
  header->biSizeImage = psoSrc->cjBits;
  return TRUE;
}

void CProcessDDIEntry::SwapRedAndBlue(const _TBitmapInfoHeader* header, BYTE* pixels, size_t byteCount) {
  if (!header || !pixels || header->biWidth <= 0 || header->biHeight == 0 || header->biBitCount != 24) return;
  const size_t stride = static_cast<size_t>(RowBytes(24, header->biWidth));
  // Limited by the buffer as well as by the height, so a short buffer is not overrun. The height
  // may be negative, as it is in top-down bitmaps, so its size is what counts.
  const size_t rows = std::min<size_t>(static_cast<size_t>(Abs(header->biHeight)), byteCount / stride);
  for (size_t row = 0; row < rows; ++row) {
    BYTE* pixel = pixels + row * stride;
    // Stops at the width, so the padding at the end of a row stays as it is.
    for (LONG x = 0; x < header->biWidth; ++x, pixel += 3) std::swap(pixel[0], pixel[2]);
  }
}

// Works in place and returns the pointer it was given. Bitmaps that are not 24-bit with one plane
// come back unchanged, as do all bitmaps when gray is FALSE.
BYTE* CProcessDDIEntry::MapBits(const _TBitmapInfoHeader* header, BYTE* newbits, size_t byteCount, BOOL gray) {
  if (!header || header->biPlanes != 1 || header->biBitCount != 24) return newbits;
  if (!newbits) {
    ZLogMessage(LogLevel::Error, kMapBits, __LINE__, u"newbits is NULL");
    return nullptr;
  }
  if (!gray || header->biWidth <= 0) return newbits;
  const size_t stride = (static_cast<size_t>(header->biWidth) * 3 + 3) / 4 * 4;
  const size_t rows = std::min<size_t>(static_cast<size_t>(Abs(header->biHeight)), byteCount / stride);
  for (size_t row = 0; row < rows; ++row) {
    BYTE* pixel = newbits + row * stride;
    for (LONG x = 0; x < header->biWidth; ++x, pixel += 3) {
      // The weights for green, red and blue add up to 256, so white stays 255, and the 128 rounds
      // to the nearest value. Pure red gives (77 * 255 + 128) / 256 = 77.
      const BYTE v = static_cast<BYTE>((151 * pixel[1] + 77 * pixel[2] + 28 * pixel[0] + 128) / 256);
      pixel[0] = pixel[1] = pixel[2] = v;
    }
  }
  return newbits;
}

// Shrinks the top rows of a band into a top-down 24-bit bitmap, strip by strip, so that one
// stretch reads no more source pixels than the budget, as long as the budget covers at least one
// row.
BOOL CProcessDDIEntry::BMakeScreenCompatibleBMP(SURFOBJ* band, LONG rows, DWORD budget, float scale,
                                                _TBitmapInfoHeader* header, std::vector<BYTE>* pixels) {
  if (!header || !band || !pixels) {
    ZLogMessage(LogLevel::Error, kScreenCompatible, __LINE__, u"bihBmpInfo is NULL");
    return FALSE;
  }
  return CaughtAs(kScreenCompatible, __LINE__, LogLevel::Exception, u"General Exception caught", FALSE, [&]() -> BOOL {
    const LONG width = band->sizlBitmap.cx;
    rows = std::clamp<LONG>(rows, 0, Abs(band->sizlBitmap.cy));
    // Written as a negation so that a scale that is not a number is refused too.
    if (width <= 0 || rows <= 0 || !(scale > 0)) return FALSE;
    // A budget under one row leaves the band in one strip.
    LONG stripRows = rows;
    // The budget counts source pixels. A band 4800 wide with 2400 rows and a budget of 1200000 is
    // cut into strips of 250 rows, which makes ten strips, the last of 150 rows.
    if (static_cast<ULONGLONG>(budget) < static_cast<ULONGLONG>(rows) * width && budget >= static_cast<DWORD>(width))
      stripRows = static_cast<LONG>(budget / static_cast<DWORD>(width));
    const LONG strips = (rows + stripRows - 1) / stripRows;
    // Single precision as the scales are kept: 2400 rows at 96 of 600 dpi are 384 rows.
    const float s = scale;
    const LONG scaledWidth = static_cast<LONG>(static_cast<float>(width) * s);
    const LONG scaledStrip = static_cast<LONG>(static_cast<float>(stripRows) * s);
    // The last strip is scaled apart from the ones before it. 100 rows in strips of 30 at 0.16
    // give 1 for the last 10 rows and 14 for the first 90, so 15 in all.
    const LONG scaledHeight = static_cast<LONG>(static_cast<float>(rows - stripRows * (strips - 1)) * s) +
                              static_cast<LONG>(static_cast<float>(stripRows * (strips - 1)) * s);
    if (scaledWidth <= 0 || scaledHeight < 0) return FALSE;
    const LONG stride = RowBytes(24, scaledWidth);
    *header = _TBitmapInfoHeader{};
    header->biSize = sizeof(_TBitmapInfoHeader);
    header->biWidth = scaledWidth;
    header->biPlanes = 1;
    header->biBitCount = 24;
    // A band of fewer rows than one preview row adds none: it still counts as the page's band.
    if (scaledHeight == 0) {
      pixels->clear();
      return TRUE;
    }
    // Starts out white, so rows that no strip reaches do not hold stray data.
    pixels->assign(static_cast<size_t>(stride) * static_cast<size_t>(scaledHeight), 0xFF);
    EngineBitmap destination(SIZEL{scaledWidth, scaledHeight}, stride, BMF_24BPP, BMF_TOPDOWN, pixels->data());
    if (!destination.pso) return FALSE;
    LONG stretched = 0;
    for (LONG strip = 0; strip < strips; ++strip) {
      const LONG top = strip * stripRows;
      RECTL source{0, top, width, std::min(top + stripRows, rows)};
      // Full strips lose their fractions, so the last one takes whatever is left. In the example
      // of 15 rows, three strips of 4 leave it 3.
      const LONG height = strip == strips - 1 ? scaledHeight - (strips - 1) * scaledStrip : scaledStrip;
      RECTL target{0, strip * scaledStrip, scaledWidth, strip * scaledStrip + height};
      // The halftone pattern's origin moves down with the strip.
      POINTL origin{0, target.top};
      if (height > 0 && !EngStretchBlt(destination.pso, band, nullptr, nullptr, nullptr, nullptr, &origin, &target,
                                       &source, nullptr, HALFTONE)) {
        ZLogMessage(LogLevel::Error, kScreenCompatible, __LINE__, u"Can't perform stretchblt  ;error=%d",
                    static_cast<int>(GetLastError()));
        break;
      }
      // Counts the finished rows, so that after a failed strip the header describes only what was
      // drawn.
      stretched = target.bottom;
    }
    // The negative height marks the rows as stored from the top down, which is what lets
    // OEMPPDumpBand append bands in the order they arrive.
    header->biHeight = -stretched;
    header->biSizeImage = static_cast<DWORD>(stride) * static_cast<DWORD>(stretched);
    if (stretched != scaledHeight) {
      ZLogMessage(LogLevel::Error, kScreenCompatible, __LINE__, u"Can't retreive the bits from dest bitmap  ;error=%d",
                  static_cast<int>(GetLastError()));
      return FALSE;
    }
    return TRUE;
  });
}

// Adds one band to the page's preview file and rewrites the headers every time, so that their
// totals grow with the file. Failures up to the opening of the file return FALSE and leave the
// counters alone; later read, seek or write errors are logged and the band still counts.
BOOL CProcessDDIEntry::OEMPPDumpBand(SURFOBJ* pso, _TOemPdev* poempdev, BOOL lastBand, BOOL grayscale) {
  if (!pso || !poempdev) {
    ZLogMessage(LogLevel::Error, kDumpBand, __LINE__, u"pso or poempdev is NULL");
    return FALSE;
  }
  return CaughtAs(kDumpBand, __LINE__, LogLevel::Exception, u"General Exception caught", FALSE, [&]() -> BOOL {
    Counters& counters = TheCounters();
    std::lock_guard<std::mutex> guard(counters.lock);
    // Without settings the length is 0, which means no limit.
    const LONG pageLength = m_pJobConfig ? static_cast<LONG>(m_pJobConfig->GdiInfo().ulVertRes) : 0;
    auto path = PreviewPath(poempdev, counters.bandFilePage);
    if (!path) return FALSE;

    const LONG bandHeight = Abs(pso->sizlBitmap.cy);
    // On a page of 1000 rows with bands of 300, the fourth band brings the total to 1200, so 300 +
    // 1000 - 1200 = 100 of its rows are kept. A fifth would keep none.
    const LONG accumulated = counters.bandNumber == 1 ? bandHeight : counters.bandRows + bandHeight;
    LONG rows = bandHeight;
    // The file never holds more rows than the page.
    if (pageLength != 0 && pageLength < accumulated) rows = std::max<LONG>(0, bandHeight + pageLength - accumulated);

    // The screen's scale stands in when the job names no preview resolution.
    const float scale = poempdev->m_dwPreviewResolution ? m_fPreviewScale : m_fScreenScale;
    _TBitmapInfoHeader band{};
    std::vector<BYTE> pixels;
    // A band wholly past the page's end leaves its header at zero and adds nothing to the totals,
    // but it is still counted.
    if (rows > 0) {
      if (!BMakeScreenCompatibleBMP(pso, rows, poempdev->m_dwPreviewPixelBudget, scale, &band, &pixels)) return FALSE;
      SwapRedAndBlue(&band, pixels.data(), pixels.size());
      if (grayscale) MapBits(&band, pixels.data(), pixels.size(), TRUE);
    }

    const bool first = counters.bandNumber == 1;
    // The first band empties a leftover file of the same name; later bands need the file to be
    // there. It is closed again after each band.
    PreviewFile file(path.get(), first);
    if (!file.IsOpen()) {
      LogOpenFailure(kDumpBand, __LINE__, path.get());
      return FALSE;
    }
    counters.bandRows = accumulated;
    BYTE headers[kBandFileOffset];
    _TBitmapFileHeader fileHeader{_TBitmapFileHeader::kType, kBandFileOffset, 0, kBandFileOffset};
    // For a first band the totals start at zero and the band's own are added below. Later bands
    // replace this with the header read from the file.
    _TBitmapInfoHeader info{sizeof(_TBitmapInfoHeader), band.biWidth, 0, 1, 24, 0, 0, 0, 0, 0, 0};
    if (!first) {
      // The two reads depend on their order, as the first leaves the position at the info header.
      // If one fails, the values set above stand.
      if (!file.Read(headers, _TBitmapFileHeader::kBytes))
        ZLogMessage(LogLevel::Error, kDumpBand, __LINE__, u"Could not read BITMAPFILEHEADER  ;error=%d",
                    static_cast<int>(GetLastError()));
      else
        fileHeader = _TBitmapFileHeader::Read(headers);
      if (!file.Read(&info, sizeof(info)))
        ZLogMessage(LogLevel::Error, kDumpBand, __LINE__, u"Could not read BITMAPINFOHEADER  ;error=%d",
                    static_cast<int>(GetLastError()));
    }
    fileHeader.bfSize += band.biSizeImage;
    info.biSizeImage += band.biSizeImage;
    // Both heights are negative, so the total grows downwards: bands of 48 rows give -48, then
    // -96.
    info.biHeight += band.biHeight;
    fileHeader.Write(headers);
    std::memcpy(headers + _TBitmapFileHeader::kBytes, &info, sizeof(info));
    // The reads above have moved the position past the headers, so it is set back before they are
    // overwritten.
    if (!file.Seek(FILE_BEGIN))
      ZLogMessage(LogLevel::Error, kDumpBand, __LINE__, u"Could not seek to beginning of file  ;error=%d",
                  static_cast<int>(GetLastError()));
    if (!file.Write(headers, sizeof(headers)))
      ZLogMessage(LogLevel::Error, kDumpBand, __LINE__, u"Could not write BITMAPFILEHEADER  ;error=%d",
                  static_cast<int>(GetLastError()));
    // After a first band's headers this is the end already; for later bands it skips the pixels
    // written before.
    if (!file.Seek(FILE_END))
      ZLogMessage(LogLevel::Error, kDumpBand, __LINE__, u"Could not seek to end of file  ;error=%d",
                  static_cast<int>(GetLastError()));
    if (band.biSizeImage && !file.Write(pixels.data(), band.biSizeImage))
      ZLogMessage(LogLevel::Error, kDumpBand, __LINE__, u"Could not write bitmap to file  ;error=%d",
                  static_cast<int>(GetLastError()));
    if (lastBand) {
      // The next band then creates a file under the next page number.
      counters.bandNumber = 1;
      ++counters.bandFilePage;
    } else {
      ++counters.bandNumber;
    }
    return TRUE;
  });
}
