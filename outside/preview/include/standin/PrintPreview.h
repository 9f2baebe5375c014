// Test control of the stand-in print-preview library ("QXPREVIEW.DLL"): what its
// BDisplayQXPrintPreviewICD answers and the request blocks it was handed. Not a platform API. Kept in
// the registry of the system root (HKEY_LOCAL_MACHINE "SOFTWARE\OcelStandin\PrintPreview"), so the
// library loaded in another process of the same root answers the same.
#pragma once

#include <cstddef>
#include <vector>

#include "windef.h"

namespace standin {

// The bytes of a print-preview request block.
inline constexpr size_t PrintPreviewBlockBytes = 4824;

// What the preview answers: non-zero as if the person closed it with OK, 0 as with Cancel. OK until set.
void SetPrintPreviewAnswer(BOOL answer);
BOOL PrintPreviewAnswer();

struct PrintPreviewJournal {
  DWORD calls = 0;
  std::vector<BYTE> lastBlock;  // the block of the last call, PrintPreviewBlockBytes long
};
PrintPreviewJournal PrintPreviewCalls();
// Forgets the calls (the answer stays).
void ClearPrintPreviewCalls();
// The library's side: one call with its block.
void RecordPrintPreviewCall(const BYTE* block);

}  // namespace standin
