// The presentation library (ocelview) of a controller's property sheets and pop-ups: the module,
// loaded on demand from the driver file named by "ZORU_UI_DLL", and the two presentation objects
// of the property-sheet pages and the tree-view page. Both belong to one property-sheet session.
#pragma once

#include <windows.h>

#include "common/ownership/ModuleHandle.h"
#include "uiplugin/contract/IZoruPresentationIntf.h"

class CPrinterService;

class CZoruPresentationLibrary {
 public:
  CZoruPresentationLibrary() = default;
  ~CZoruPresentationLibrary() { Free(); }
  CZoruPresentationLibrary(const CZoruPresentationLibrary&) = delete;
  CZoruPresentationLibrary& operator=(const CZoruPresentationLibrary&) = delete;

  bool IsLoaded() const { return static_cast<bool>(m_module); }
  // Loads the library of the printer service's driver unless it is loaded; false when it is not.
  bool Load(CPrinterService& service);
  // A new presentation object into the slot (null when the library makes none); false when the
  // library is not loaded or has no "CreateInstance".
  bool CreateObject(IZoruPresentationIntf** slot);
  // Gives an object back through the library's "FreeInstance".
  void Release(IZoruPresentationIntf* object);
  // Gives both session objects back and unloads the library.
  void Free();

  // The session's objects: the property-sheet pages' and the tree-view page's.
  IZoruPresentationIntf*& SheetObject() { return m_sheetObject; }
  IZoruPresentationIntf*& TreeViewObject() { return m_treeViewObject; }

 private:
  ModuleHandle m_module;
  IZoruPresentationIntf* m_sheetObject = nullptr;
  IZoruPresentationIntf* m_treeViewObject = nullptr;
};
