// The root COM interface and GUID comparison.
#pragma once

#include <cstring>

#include "windef.h"
#include "winerror.h"

// Byte-for-byte GUID comparison, and the two interfaces the rest of COM builds on: the
// reference-counted root and the factory that creates a class's objects.
inline bool IsEqualGUID(REFGUID first, REFGUID second) { return std::memcmp(&first, &second, sizeof(GUID)) == 0; }
inline bool IsEqualIID(REFIID first, REFIID second) { return IsEqualGUID(first, second); }
inline bool IsEqualCLSID(REFCLSID first, REFCLSID second) { return IsEqualGUID(first, second); }

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Declaration order fixes the vtable slots: QueryInterface 0, AddRef 1, Release 2, then a derived
// interface's own methods from 3. Reordering or inserting one breaks callers already compiled.
struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  // Protected, so deleting through an interface pointer does not compile and callers must use
  // Release; non-virtual, so it takes no vtable slot.
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

// The class factory of a COM class, as DllGetClassObject hands it out.
// {00000001-0000-0000-C000-000000000046}
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
struct IClassFactory : public IUnknown {
  // ppvObject is untyped: the caller's pointer type must match riid.
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;
};
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID rclsid, REFIID riid, void** ppv);
using LPFNCANUNLOADNOW = HRESULT (*)();
