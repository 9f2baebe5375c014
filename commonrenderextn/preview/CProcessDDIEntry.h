// The capture object of a job's preview pass: the pages of that pass are not printed but drawn on a
// white 24-bit page bitmap and saved as bitmap files "[j%04d]-[p%02d].bmp" in the temporary folder
// for a preview viewer; banded (sleek-mode) pages are scaled to the preview resolution band by band
// and appended to the page's file. The StartDoc hook creates it on the job's settings, which
// outlive it.
//
// The band's scaled rows are made in a buffer of the object's own, so that no scale and no band
// size writes past the platform's band bitmap, which is never changed.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <cstddef>
#include <vector>

#include "commonrenderextn/settings/TOemPdev.h"

class CJobSettings;

// The bitmap file's info header as it is stored (40 bytes, little-endian).
struct _TBitmapInfoHeader {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows top to bottom
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(_TBitmapInfoHeader) == 40);
static_assert(offsetof(_TBitmapInfoHeader, biSizeImage) == 20);

// The bitmap file's own header, 14 bytes as stored.
struct _TBitmapFileHeader {
  WORD bfType;
  DWORD bfSize;
  DWORD bfReserved;
  DWORD bfOffBits;

  static constexpr size_t kBytes = 14;
  static constexpr WORD kType = 0x4D42;  // "BM"
  void Write(BYTE* bytes) const;
  static _TBitmapFileHeader Read(const BYTE* bytes);
};

class CProcessDDIEntry {
 public:
  static constexpr DWORD kPageFileOffset = 58;  // headers and one colour entry
  static constexpr DWORD kBandFileOffset = 54;

  explicit CProcessDDIEntry(CJobSettings* settings);
  ~CProcessDDIEntry();
  CProcessDDIEntry(const CProcessDDIEntry&) = delete;
  CProcessDDIEntry& operator=(const CProcessDDIEntry&) = delete;

  [[nodiscard]] BOOL OEMPPStartDoc(SURFOBJ* pso, _TOemPdev* poempdev, LPCWSTR documentName, DWORD jobId);
  [[nodiscard]] BOOL OEMPPStartPage(SURFOBJ* pso, _TOemPdev* poempdev);
  [[nodiscard]] BOOL OEMPPSendPage(_TOemPdev* poempdev, BOOL grayscale);
  [[nodiscard]] BOOL OEMPPDumpBand(SURFOBJ* pso, _TOemPdev* poempdev, BOOL lastBand, BOOL grayscale);

  // The page bitmap the capture pass draws on, between OEMPPStartPage and OEMPPSendPage; else null.
  SURFOBJ* GetPageSurface() const { return m_pso; }
  float GetScreenScale() const { return m_fScreenScale; }
  float GetPreviewScale() const { return m_fPreviewScale; }

  static BOOL GetBitmapInfoHeaderFromSURFOBJ(SURFOBJ* psoSrc, _TBitmapInfoHeader* ptSrcBmpInfoHeader);
  // Exchanges the first and third byte of every 3-byte pixel of a 24-bit image.
  static void SwapRedAndBlue(const _TBitmapInfoHeader* header, BYTE* pixels, size_t byteCount);
  // Grey pixels for a gray job (24 bits, 1 plane); the pixels, or null without pixels.
  static BYTE* MapBits(const _TBitmapInfoHeader* header, BYTE* newbits, size_t byteCount, BOOL gray);
  // The first rows of a band scaled into a top-down 24-bit image, stretched in strips of at most
  // budget pixels (one strip when the budget is under one row). header receives the image's size.
  [[nodiscard]] static BOOL BMakeScreenCompatibleBMP(SURFOBJ* band, LONG rows, DWORD budget, float scale,
                                                     _TBitmapInfoHeader* header, std::vector<BYTE>* pixels);
  // The numbering of page and band files, shared by the capture passes of the process.
  static void ResetCountersForTesting();

 private:
  void ReleasePage();
  DWORD DeviceResolution(const _TOemPdev* poempdev) const;

  LONG m_lScreenResolutionX;
  LONG m_lScreenResolutionY;
  float m_fScreenScale;
  float m_fPreviewScale;
  SURFOBJ* m_pso;
  HBITMAP m_hSurface;
  CJobSettings* m_pJobConfig;
};
