#include "PluginModule.h"

namespace unidrv {

PluginModule::PluginModule(const std::u16string& path) {
  m_module = LoadLibraryW(path.c_str());
  if (m_module != nullptr) {
    m_getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(m_module, "DllGetClassObject"));
  }
}

PluginModule::~PluginModule() {
  if (m_module != nullptr) FreeLibrary(m_module);
}

void* PluginModule::Create(REFCLSID classId, REFIID interfaceId) {
  if (m_getClassObject == nullptr) return nullptr;
  IClassFactory* factory = nullptr;
  if (FAILED(m_getClassObject(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory))) || factory == nullptr) {
    return nullptr;
  }
  void* object = nullptr;
  if (FAILED(factory->CreateInstance(nullptr, interfaceId, &object))) object = nullptr;
  factory->Release();
  return object;
}

}  // namespace unidrv
