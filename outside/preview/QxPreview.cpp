// The stand-in print-preview library: it shows nothing; it records the request block it is handed
// and answers as the system root's setting says.
#include <windows.h>

#include "standin/PrintPreview.h"

// Shows the print preview of a 4,824-byte request block; non-zero when the person closed it with OK.
extern "C" DECLSPEC_EXPORT BOOL BDisplayQXPrintPreviewICD(void* block) {
  if (block == nullptr) return FALSE;
  standin::RecordPrintPreviewCall(static_cast<const BYTE*>(block));
  return standin::PrintPreviewAnswer();
}
