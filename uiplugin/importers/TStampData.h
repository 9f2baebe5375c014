// The stamp settings block carried under Data key 2 to the rendering plug-in.
#pragma once

#include <windows.h>

#include <cstddef>

constexpr DWORD STAMP_TEXT_CHARS = 64;

#pragma pack(push, 1)
struct _TStampData {
  DWORD dwFeature4365On;  // 1 when option 2
  DWORD dwFeature4368On;
  DWORD dwFeature4370On;
  DWORD dwFeature4362;  // current options
  DWORD dwFeature4363;
  DWORD dwFeature4366;
  WORD wFeature4364;
  WORD wFeature4361;
  WCHAR wszText[STAMP_TEXT_CHARS];  // stamp text when 4361 is 2
  WCHAR wszFont[STAMP_TEXT_CHARS];
};
#pragma pack(pop)

static_assert(sizeof(_TStampData) == 284);
static_assert(offsetof(_TStampData, wFeature4364) == 24);
static_assert(offsetof(_TStampData, wFeature4361) == 26);
static_assert(offsetof(_TStampData, wszText) == 28);
static_assert(offsetof(_TStampData, wszFont) == 156);
