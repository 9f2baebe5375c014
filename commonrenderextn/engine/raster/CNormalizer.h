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

  // One row of the conversion table: an input layout, its working layout and the converter.
  struct _TConversion {
    const _TPixelLayout* pInput;
    const _TPixelLayout* pWorking;
    void (*pfnConvert)(const BYTE* source, DWORD* destination, DWORD width, DWORD bytesPerPixel, DWORD mode,
                       DWORD swapRB);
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

 private:
  const _TConversion* m_pConversion = nullptr;
  DWORD m_dwWidth = 0;
  DWORD m_dwMode = 0;
  DWORD m_dwSwapRB = 0;
};
