// A paper the custom paper-size feature offers as a print-document-on target: the payload of the
// page-resize escape that adds one paper. The name is borrowed for the call.
#pragma once

#include <windows.h>

struct TargetPaperRecord {
  DWORD flags;  // the form's FORM_INFO_1 flags
  LPCWSTR name;
  LONG width;  // micrometres
  LONG length;
  LONG imageableLeft;
  LONG imageableTop;
  LONG imageableRight;
  LONG imageableBottom;
  DWORD optionId;  // the paper's option of the paper size
};
