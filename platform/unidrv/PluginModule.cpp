/*
 * Loads a plug-in library and makes COM objects straight from its exported class-object entry
 * point, without the registry. The library is unloaded with the PluginModule, so objects from
 * Create must be released before it is destroyed.
 */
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

void* PluginModule::Create(REFCLSID classId, REFIID interfaceId, HRESULT* result) {
  HRESULT ignored = S_OK;
  HRESULT& answer = result != nullptr ? *result : ignored;
  answer = E_FAIL;
  if (m_getClassObject == nullptr) return nullptr;
  IClassFactory* factory = nullptr;
  answer = m_getClassObject(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(answer) || factory == nullptr) {
    // Success without an object becomes E_POINTER, so a null return is not paired with a success
    // code.
    if (SUCCEEDED(answer)) answer = E_POINTER;
    return nullptr;
  }
  void* object = nullptr;
  answer = factory->CreateInstance(nullptr, interfaceId, &object);
  if (FAILED(answer) || object == nullptr) {
    if (SUCCEEDED(answer)) answer = E_POINTER;
    object = nullptr;
  }
  factory->Release();
  return object;
}

}  // namespace unidrv
