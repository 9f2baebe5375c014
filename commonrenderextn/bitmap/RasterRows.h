// The unit every driver bitmap hands out: a band of rows, one pointer per plane.
#pragma once

#include <windows.h>

struct _TPixelConverter;

struct _TRasterRows {
  static constexpr LONG kMaxPlanes = 4;
  LONG lStride = 0;  // 0: the same row repeated; negative: the rows run upwards in memory
  LONG lCount = 0;
  LONG lPlanes = 0;
  BYTE* apbPlanes[kMaxPlanes] = {};
};

// What a bitmap is asked to do to its rows.
struct _TRasterParameters {
  DWORD dwMirror = 0;    // horizontal mirror
  DWORD dwFlip = 0;      // vertical flip
  DWORD dwRotation = 0;  // degrees; only 90 is acted on
  _TPixelConverter* pConverter = nullptr;
};
