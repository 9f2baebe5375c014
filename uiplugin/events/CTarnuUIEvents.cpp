#include "uiplugin/events/CTarnuUIEvents.h"

#include "common/diagnostics/ZoruStatus.h"

CTarnuUIEvents::CTarnuUIEvents() = default;

CTarnuUIEvents::~CTarnuUIEvents() = default;

HRESULT CTarnuUIEvents::DocumentEvent(CZoruConfigController*, CZoruDevmode*, HANDLE, HDC, int, ULONG, PVOID, ULONG,
                                      PVOID, PINT, IPrintCoreHelper*) {
  return E_NOTIMPL;
}

DWORD CTarnuUIEvents::UpdateSnapshotFromDevmode() { return ZORU_FAILURE; }
