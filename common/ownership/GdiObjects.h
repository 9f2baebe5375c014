// Drawing objects owned for a while: a GDI object deleted with DeleteObject, a memory or printer
// device context with DeleteDC, the screen's context given back with ReleaseDC, an icon with
// DestroyIcon, and an object selected into a context for a scope (the context's previous object
// put back when it ends).
#pragma once

#include <windows.h>
#include <winuser.h>

#include "common/ownership/OwnedHandle.h"

template <typename Object>
void DeleteGdiObject(Object object) {
  DeleteObject(object);
}
template <typename Object>
using GdiObject = OwnedHandle<NullWhenEmpty<Object, DeleteGdiObject<Object>>>;

inline void DeleteMemoryDC(HDC dc) { DeleteDC(dc); }
using MemoryDC = OwnedHandle<NullWhenEmpty<HDC, DeleteMemoryDC>>;

inline void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }
using IconHandle = OwnedHandle<NullWhenEmpty<HICON, DestroyIconHandle>>;

class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(m_dc, m_previous); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// The screen's device context from GetDC(NULL), given back with ReleaseDC.
inline void ReleaseScreenDC(HDC dc) { ReleaseDC(nullptr, dc); }
using ScreenDC = OwnedHandle<NullWhenEmpty<HDC, ReleaseScreenDC>>;
