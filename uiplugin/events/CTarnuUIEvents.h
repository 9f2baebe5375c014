// The document events of the driver UI. One per plug-in object.
#pragma once

#include <windows.h>
#include <printoem.h>

#include "uiplugin/controller/IZoruUIEvents.h"

class CZoruConfigController;
class CZoruDevmode;

class CTarnuUIEvents : public IZoruUIEvents {
 public:
  CTarnuUIEvents();
  ~CTarnuUIEvents() override;
  CTarnuUIEvents(const CTarnuUIEvents&) = delete;
  CTarnuUIEvents& operator=(const CTarnuUIEvents&) = delete;

  // A document event of the platform. The devmode merging of the events is not part of this
  // object yet: every event is answered E_NOTIMPL.
  HRESULT DocumentEvent(CZoruConfigController* controller, CZoruDevmode* devmode, HANDLE hPrinter, HDC hdc, int escape,
                        ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut, PINT piResult, IPrintCoreHelper* coreHelper);
  // Brings the devmode of the current event into the snapshot; ZORU_FAILURE without an event.
  DWORD UpdateSnapshotFromDevmode() override;
};
