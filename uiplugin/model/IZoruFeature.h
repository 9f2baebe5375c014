// The interface of every feature-class object of the UI plug-in. The configuration controller,
// the UI callbacks, the constraint engine and the configuration worker drive the objects through
// it; one object serves the features of one class id of the capability table. Every operation
// returns a status (0 success).
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <list>
#include <utility>

#include "uiplugin/model/TreeViewFeatureInfo.h"

class CZoruConfigWorker;
class IZoruConfigFeatureDataReader;
struct IXMLDOMDocument2;
struct _TPrivateDm;

// {feature id, option id} entries of a conflict.
using ZoruConflictList = std::list<std::pair<DWORD, DWORD>>;

class IZoruFeature {
 public:
  virtual ~IZoruFeature() = default;

  // Life cycle: FeatureInit once (a non-zero result drops the object), FeatureInitPost, then
  // AddFeatureID once per capability row of the class, in ascending feature id.
  virtual DWORD FeatureInit(CZoruConfigWorker* worker, int classId, IZoruConfigFeatureDataReader* reader) = 0;
  virtual DWORD FeatureUnInit() = 0;
  virtual DWORD AddFeatureID(DWORD featureId) = 0;
  virtual DWORD FeatureInitPost() = 0;
  // After every object added its dynamic options (AddOptionsByFeature).
  virtual DWORD CreateOptionPost() = 0;
  // Once the snapshot holds the data file's options: the place to add dynamic options.
  virtual DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) = 0;
  virtual DWORD GetTreeViewOptionDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) = 0;
  virtual DWORD ReservedHookA() = 0;
  virtual DWORD OnFeatureSelectionChange(DWORD featureId) = 0;
  virtual DWORD ReservedHookB() = 0;

  // Option ids and the numbers the platform reports for them (DMPAPER, DMBIN values ...).
  virtual DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) = 0;
  virtual DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) = 0;
  virtual DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** buffer) = 0;
  virtual DWORD FreeData(DWORD featureId, void** buffer) = 0;
  virtual DWORD ReservedHookC() = 0;
  virtual DWORD ReservedHookD() = 0;
  virtual DWORD ReservedHookE() = 0;
  virtual DWORD OnUserOpen(DEVMODEW* publicDevmode) = 0;
  virtual DWORD ReservedHookF() = 0;

  // Print-system conversions, offered to every object in ascending class id. An object that
  // answers a device-capabilities query writes the answer and sets *handled to 1.
  [[nodiscard]] virtual DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                                   DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue,
                                                   DWORD* result, int* handled) = 0;
  [[nodiscard]] virtual DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) = 0;
  [[nodiscard]] virtual DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) = 0;
  [[nodiscard]] virtual DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                          IXMLDOMDocument2* capabilities) = 0;

  // A numbered request from one feature to the owner of another.
  virtual DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) = 0;

  // UI notifications.
  virtual DWORD OnApplySettings() = 0;
  virtual DWORD OnNotify(DWORD featureId) = 0;
  virtual DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) = 0;
  virtual DWORD OnKillFocusNotify(DWORD featureId, void* unused, LONG_PTR value) = 0;
  virtual DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) = 0;
  virtual DWORD OnControlClicked(DWORD featureId) = 0;
  virtual DWORD OnHyperLinkNotify(DWORD featureId) = 0;
  virtual DWORD OnMouseNotify(DWORD featureId, HWND window, void* data, UINT message) = 0;

  // Constraint-engine callbacks with the action's three data texts.
  virtual DWORD OnConstraintAction(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2, LPCSTR actionData3,
                                   int* result) = 0;
  virtual DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2, LPCSTR actionData3) = 0;

  // A localized text into a buffer of *bufferChars characters (the needed length when it fails).
  virtual DWORD ReadString(DWORD stringId, LPWSTR buffer, DWORD* bufferChars) = 0;
  virtual DWORD RemapConflictFeatureID(DWORD* featureId) = 0;
  virtual DWORD GetCustomConflictList(DWORD featureId, ZoruConflictList* conflicts, DWORD* dialogId,
                                      LPWSTR containerName) = 0;
  virtual DWORD EscapeSubFeature(DWORD featureId, DWORD mode, void* in, void* out) = 0;
  // After public devmode values were written into the snapshot.
  virtual DWORD OnSnapshotUpdateFromDevmode(DWORD* featureId) = 0;
  virtual DWORD getFeatureCustomData(DWORD featureId, void* buffer) = 0;
  [[nodiscard]] virtual DWORD OnAdjustImageableArea(HANDLE hPrinter, DEVMODEW* devmode, RECTL* imageableArea,
                                                    _TPrivateDm* privateDevmode, int* handled) = 0;
};
