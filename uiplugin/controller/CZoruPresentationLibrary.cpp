/*
 * Loads the presentation library at most once and reaches its objects only through the exports
 * CreateInstance and FreeInstance, looked up at each use. Without a loaded module, creating fails
 * and releasing does nothing.
 */
#include "uiplugin/controller/CZoruPresentationLibrary.h"

#include "common/printer/CPrinterService.h"

bool CZoruPresentationLibrary::Load(CPrinterService& service) {
  if (m_module) return true;
  WCHAR path[MAX_PATH] = {};
  if (service.getFilePathFromTag(u"ZORU_UI_DLL", path)) m_module.reset(LoadLibraryW(path));
  return static_cast<bool>(m_module);
}

bool CZoruPresentationLibrary::CreateObject(IZoruPresentationIntf** slot) {
  if (!m_module) return false;
  auto create = reinterpret_cast<ZoruCreateInstanceProc>(GetProcAddress(m_module.get(), "CreateInstance"));
  if (create == nullptr) return false;
  *slot = create(1);
  return true;
}

void CZoruPresentationLibrary::Release(IZoruPresentationIntf* object) {
  if (!m_module || object == nullptr) return;
  auto release = reinterpret_cast<ZoruFreeInstanceProc>(GetProcAddress(m_module.get(), "FreeInstance"));
  if (release != nullptr) release(object);
}

void CZoruPresentationLibrary::Free() {
  if (!m_module) return;
  // Both objects go back before the module is reset, since FreeInstance lives in that module. The
  // slots are nulled, so a later session starts without stale pointers.
  for (IZoruPresentationIntf** slot : {&m_sheetObject, &m_treeViewObject}) {
    Release(*slot);
    *slot = nullptr;
  }
  m_module.reset();
}
