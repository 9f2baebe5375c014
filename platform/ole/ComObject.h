// The reference count and interface lookup of the stand-in's COM objects. Objects start with one
// reference, for their creator.
#pragma once

#include <atomic>

#include "unknwn.h"

namespace ole {

template <class Interface>
class ComObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (!Answers(riid)) return E_NOINTERFACE;
    AddRef();
    *ppvObject = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;
  // IUnknown and the interface's own id (when it has one the code asks for).
  virtual bool Answers(REFIID riid) const { return IsEqualIID(riid, IID_IUnknown); }

 private:
  std::atomic<ULONG> m_references{1};
};

}  // namespace ole
