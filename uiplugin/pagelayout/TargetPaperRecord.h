// A paper the custom paper-size feature offers as a print-document-on target: the payload of the
// page-resize escapes that add one paper (the record) or a list of them (option id -> record).
#pragma once

#include <windows.h>

#include <map>

struct TargetPaperRecord {
  DWORD flags;  // non-zero: a borderless form, which is no target
  LPCWSTR name;
  LONG width;  // micrometres
  LONG length;
  LONG imageableLeft;
  LONG imageableTop;
  LONG imageableRight;
  LONG imageableBottom;
  DWORD optionId;  // the paper's option of the paper size
};

using TargetPaperList = std::map<DWORD, TargetPaperRecord>;
