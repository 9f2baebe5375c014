// Converts a caller's pixel row into the 32-bit working layout the compressors encode.
#pragma once

#include <windows.h>

#include "engine/raster/PixelLayout.h"

class CNormalizer {
 public:
  // Parameters of Init, built on the caller's stack for the call only.
  struct _TNormalizerData {
    virtual ~_TNormalizerData() = default;
    DWORD dwMode = 0;    // the pipeline's mode byte; low nibble 0xA = method 10
    DWORD dwSwapRB = 0;  // non-zero: exchange the first and the third byte
  };

  // How a converter makes a working word of an input pixel: the pixel's bytes it picks, lowest
  // first (a byte index within the pixel, or 0x80 for a zero byte), then the mask it applies.
  struct _TPick {
    BYTE abBytes[4];
    DWORD dwMask;
  };

  // One row of the conversion table: an input layout, its working layout, the converter and its
  // pick.
  struct _TConversion {
    const _TPixelLayout* pInput;
    const _TPixelLayout* pWorking;
    void (*pfnConvert)(const BYTE* source, DWORD* destination, DWORD width, DWORD bytesPerPixel, DWORD mode,
                       DWORD swapRB);
    _TPick (*pfnPick)(DWORD bytesPerPixel, DWORD mode, DWORD swapRB);
  };

  // The conversion table row of an input layout (searched in table order), or null.
  static const _TConversion* FindConversion(const _TPixelLayout& input);

  virtual ~CNormalizer() = default;

  // 1 when the input layout is in the conversion table, else 0.
  [[nodiscard]] virtual DWORD Init(const _TPixelLayout& input, DWORD width, const _TNormalizerData& data);
  // Converts width pixels; the destination may be the source for the 32-bit input layouts.
  virtual void NormalizeRow(const BYTE* source, DWORD* destination, DWORD reserved);
  // Converts the first count pixels only.
  void NormalizePixels(const BYTE* source, DWORD* destination, DWORD count);
  // Whether width pixels, converted, would be the reference row's words, without writing them.
  bool RowMatches(const BYTE* source, const DWORD* reference) const;
  virtual DWORD GetOutputRowBytes();
  virtual void GetOutputFormat(_TPixelLayout* layout);
  virtual DWORD Release();

  // The three converters.
  static void ConvertToBGRX(const BYTE* source, DWORD* destination, DWORD width, DWORD bytesPerPixel, DWORD mode,
                            DWORD swapRB);
  static void ConvertToXRGB(const BYTE* source, DWORD* destination, DWORD width, DWORD bytesPerPixel, DWORD mode,
                            DWORD swapRB);
  static void CopyPixelRow(const BYTE* source, DWORD* destination, DWORD width, DWORD bytesPerPixel, DWORD mode,
                           DWORD swapRB);
  // Their picks.
  static _TPick BGRXPick(DWORD bytesPerPixel, DWORD mode, DWORD swapRB);
  static _TPick XRGBPick(DWORD bytesPerPixel, DWORD mode, DWORD swapRB);
  static _TPick CopyPick(DWORD bytesPerPixel, DWORD mode, DWORD swapRB);

 private:
  const _TConversion* m_pConversion = nullptr;
  DWORD m_dwWidth = 0;
  DWORD m_dwMode = 0;
  DWORD m_dwSwapRB = 0;
};
