// The private escapes between the rendering plug-in and the outside print processor: the job's
// settings handed out (3880), the pass being played taken in (3882) and the pages per copy taken
// in (3883). Escapes can come from any application through ExtEscape, so every buffer is checked
// against the record it must hold before it is read or written.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "commonrenderextn/hooks/EscapeRecords.h"
#include "commonrenderextn/settings/TOemPdev.h"

class CJobSettings;

class CPrintProcessorEscapes {
 public:
  // OEMEscape once the surface's objects are known: the three private escapes, every other one
  // handed to the core driver's own DrvEscape.
  static ULONG Escape(SURFOBJ* pso, CJobSettings* settings, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut,
                      PVOID pvOut);

  // Escape 3880 into the caller's buffer: FALSE (ERROR_INVALID_DATA, nothing written) when it is
  // missing or shorter than the record.
  [[nodiscard]] static BOOL RenderToPPJobData(CJobSettings* settings, ULONG cjOut, PVOID pvOut);
  // The same with the rotation already asked for.
  [[nodiscard]] static BOOL WriteJobData(const _TOemPdev& record, DWORD rotationAnswer, DWORD rotationCode, ULONG cjOut,
                                         PVOID pvOut);
  // Escape 3882: the pass fields are stored only from an input of exactly the record's size.
  // FALSE (ERROR_INVALID_DATA) without input.
  [[nodiscard]] static BOOL StorePassData(_TOemPdev* record, ULONG cjIn, const void* pvIn);
  // Escape 3883: the page count from an input of at least one DWORD. FALSE (ERROR_INVALID_DATA)
  // otherwise.
  [[nodiscard]] static BOOL StorePagesPerCopy(_TOemPdev* record, ULONG cjIn, const void* pvIn);

  // The part of the job-data record taken straight from the private PDEV record's settings.
  static void PutPrivateDevmodeData(const _TOemPdev* record, _TRenderToPPJobData* data);
  // The whole record: the settings part, the copies, rotation, mode and print-processor block, and
  // last the object-mode override of the scaling.
  static void FillJobData(const _TOemPdev& record, DWORD rotationAnswer, DWORD rotationCode, _TRenderToPPJobData* data);
};
