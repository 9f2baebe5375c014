// The property-sheet session of one configuration controller, from the sheets' start to their
// end: the plug-in that owns the sheets and the sheet's parameters, kept at the start; the objects
// the sheets need, made for them; the document sheets' model built and shown; and at the end what
// the session made or kept, let go, so that the next request builds its model afresh. The objects
// are the controller's and serve its other requests too: the session works on them as its friend.
#pragma once

#include <windows.h>
#include <compstui.h>
#include <printoem.h>

#include "uiplugin/controller/IZoruSheetOwner.h"

class CZoruConfigController;

class CZoruSheetSession {
 public:
  // The answer of a sheet request the session handled.
  static constexpr LRESULT Handled = 1;

  explicit CZoruSheetSession(CZoruConfigController& controller) : m_controller(controller) {}
  CZoruSheetSession(const CZoruSheetSession&) = delete;
  CZoruSheetSession& operator=(const CZoruSheetSession&) = delete;

  // The plug-in (when given), the sheet's parameters and their private devmode.
  void KeepOwner(PPROPSHEETUI_INFO info, void* plugin);
  // A new printer service of the printer; the snapshot, the ticket managers and the strings
  // library when missing; the data file's path into dataFile (MAX_PATH characters).
  [[nodiscard]] bool PrepareObjects(HANDLE hPrinter, LPCWSTR stringsMethod, WCHAR* dataFile);
  // The document sheets' start: with the sheet's object and a devmode whose private block is
  // sound, the objects, the interactive constraints and the model, then the sheet and the tree
  // view shown and the applied selections recorded. Handled in every case.
  [[nodiscard]] HRESULT StartDocumentSheets(PPROPSHEETUI_INFO info, HANDLE hPrinter, void* plugin);
  // The end: the snapshot, the capability ticket manager, the queued notifications, conflicts,
  // check point and pending changes, the sheet's windows and parameters, the presentation objects
  // and library, the resource module.
  void End();

  IZoruSheetOwner* Owner() const { return m_pOwner; }
  // The core driver's parameters of the open sheet, null between sessions.
  POEMUIPSPARAM Parameters() const { return m_pParameters; }
  HWND PopupParent() const { return m_hPopupParent; }
  void ForgetPopupParent() { m_hPopupParent = nullptr; }
  // Whether the document sheets' model is being built (their start not yet over, no devmode
  // imported yet).
  bool BuildingDocumentSheets() const { return m_dwBuildingDocumentSheets != 0; }
  void DocumentSheetsBuilt() { m_dwBuildingDocumentSheets = 0; }

 private:
  CZoruConfigController& m_controller;
  IZoruSheetOwner* m_pOwner = nullptr;
  POEMUIPSPARAM m_pParameters = nullptr;
  HWND m_hPopupParent = nullptr;
  DWORD m_dwBuildingDocumentSheets = 0;
};
