// The drawing state of a device context: colours, modes, the world transform and the mapping of
// logical coordinates to the device.
#include <cmath>

#include "DcCall.h"

namespace {

// Sets one field of the state and answers its previous value (`failure` for an unknown context).
template <typename T, typename V>
T Exchange(HDC hdc, T DeviceContext::State::*field, V value, T failure) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return failure;
  const T previous = dc->state().*field;
  // The field and `failure` together fix T, so both must have the same type; the value has a type
  // of its own and is converted here.
  dc->state().*field = static_cast<T>(value);
  return previous;
}

template <typename T>
T Read(HDC hdc, T DeviceContext::State::*field, T failure) {
  DeviceContext* dc = ContextOf(hdc);
  return dc != nullptr ? dc->state().*field : failure;
}

// Sets a point or size of the state, answering the previous one through `previous` when asked.
template <typename T>
BOOL SetPair(HDC hdc, T DeviceContext::State::*field, LONG a, LONG b, T* previous) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  T& value = dc->state().*field;
  // The old value is copied out before the reference is written through, since `value` is the
  // state's own field.
  if (previous != nullptr) *previous = value;
  value = T{a, b};
  return TRUE;
}

template <typename T>
BOOL GetPair(HDC hdc, T DeviceContext::State::*field, T* out) {
  DeviceContext* dc = ContextOf(hdc);
  // Both conditions are tested before anything is written, so a refused call leaves the caller's
  // structure as it was.
  if (dc == nullptr || out == nullptr) return RefusedCall();
  *out = dc->state().*field;
  return TRUE;
}

Affine AffineOf(const XFORM& x) { return Affine{x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy}; }

// The state holds doubles, so this narrowing rounds: a transform built up from several steps may
// read back slightly different from what the mapping uses.
XFORM XformOf(const Affine& a) {
  return XFORM{static_cast<FLOAT>(a.m11), static_cast<FLOAT>(a.m12), static_cast<FLOAT>(a.m21),
               static_cast<FLOAT>(a.m22), static_cast<FLOAT>(a.dx),  static_cast<FLOAT>(a.dy)};
}

// The determinant is zero when the transform flattens the plane and has no inverse, as with 1, 2,
// 2, 4: 1 * 4 - 2 * 2 = 0. Widening before multiplying keeps the product of two floats from being
// rounded to float.
bool Singular(const XFORM& x) {
  return static_cast<double>(x.eM11) * x.eM22 - static_cast<double>(x.eM12) * x.eM21 == 0;
}

// Logical and device points through a context's mapping (without the surface origin).
BOOL MapPoints(HDC hdc, LPPOINT points, int c, bool toDevice) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr || points == nullptr || c < 0) return RefusedCall();
  const Affine logicalToDevice = dc->LogicalToDevice();
  // Inverse divides by the determinant, so this is refused before a point has changed. The
  // direction to the device needs no inverse.
  if (!toDevice && !logicalToDevice.IsInvertible()) return RefusedCall();
  const Affine map = toDevice ? logicalToDevice : logicalToDevice.Inverse();
  for (int i = 0; i < c; ++i) {
    // Both results depend on both old coordinates, so these are copied before the point is
    // overwritten. lround takes halves away from zero: at a scale of 0.5, 3 becomes 2 and -3
    // becomes -2.
    const double x = points[i].x, y = points[i].y;
    points[i] = POINT{static_cast<LONG>(std::lround(map.X(x, y))), static_cast<LONG>(std::lround(map.Y(x, y)))};
  }
  return TRUE;
}

}  // namespace

extern "C" {

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, &DeviceContext::State::textColor, color, CLR_INVALID);
}
COLORREF WINAPI GetTextColor(HDC hdc) { return Read(hdc, &DeviceContext::State::textColor, CLR_INVALID); }
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, &DeviceContext::State::bkColor, color, CLR_INVALID);
}
COLORREF WINAPI GetBkColor(HDC hdc) { return Read(hdc, &DeviceContext::State::bkColor, CLR_INVALID); }
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, &DeviceContext::State::dcBrushColor, color, CLR_INVALID);
}
COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, &DeviceContext::State::dcPenColor, color, CLR_INVALID);
}

// An unknown mode is refused before the state is touched. The accepted modes are not 0, which
// leaves 0 free to mean failure; the other mode setters here work the same way.
int WINAPI SetBkMode(HDC hdc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return RefusedCall(0);
  return Exchange(hdc, &DeviceContext::State::bkMode, mode, 0);
}
int WINAPI GetBkMode(HDC hdc) { return Read(hdc, &DeviceContext::State::bkMode, 0); }

// The raster operations are consecutive numbers from R2_BLACK to R2_WHITE, so a range check covers
// them.
int WINAPI SetROP2(HDC hdc, int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return RefusedCall(0);
  return Exchange(hdc, &DeviceContext::State::rop2, rop2, 0);
}
int WINAPI GetROP2(HDC hdc) { return Read(hdc, &DeviceContext::State::rop2, 0); }

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return RefusedCall(0);
  return Exchange(hdc, &DeviceContext::State::stretchMode, mode, 0);
}
int WINAPI GetStretchBltMode(HDC hdc) { return Read(hdc, &DeviceContext::State::stretchMode, 0); }

int WINAPI SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return RefusedCall(0);
  return Exchange(hdc, &DeviceContext::State::polyFillMode, mode, 0);
}

int WINAPI SetArcDirection(HDC hdc, int dir) {
  if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE) return RefusedCall(0);
  return Exchange(hdc, &DeviceContext::State::arcDirection, dir, 0);
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  // Failure cannot be 0 here, because 0 is a valid alignment (left and top). The cast gives
  // GDI_ERROR the field's type, as Exchange requires.
  return Exchange(hdc, &DeviceContext::State::textAlign, align, static_cast<UINT>(GDI_ERROR));
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetPair(hdc, &DeviceContext::State::brushOrg, x, y, lppt);
}

int WINAPI SetGraphicsMode(HDC hdc, int iMode) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr || (iMode != GM_COMPATIBLE && iMode != GM_ADVANCED)) return RefusedCall(0);
  // Back to the compatible mode only with an identity world transform.
  if (iMode == GM_COMPATIBLE && !dc->state().world.IsIdentity()) return RefusedCall(0);
  // Since the transform setters demand GM_ADVANCED, the check above keeps them from leaving a
  // world transform behind in the compatible mode. The identity test is exact, so a caller does
  // best to reset with MWT_IDENTITY first.
  const int previous = dc->state().graphicsMode;
  dc->state().graphicsMode = iMode;
  return previous;
}
int WINAPI GetGraphicsMode(HDC hdc) { return Read(hdc, &DeviceContext::State::graphicsMode, 0); }

BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* lpxf) {
  DeviceContext* dc = ContextOf(hdc);
  // The order of the tests matters: Singular reads through lpxf and the mode through dc, so both
  // null checks come first.
  if (dc == nullptr || lpxf == nullptr || Singular(*lpxf) || dc->state().graphicsMode != GM_ADVANCED) {
    return RefusedCall();
  }
  dc->state().world = AffineOf(*lpxf);
  return TRUE;
}

BOOL WINAPI GetWorldTransform(HDC hdc, LPXFORM lpxf) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr || lpxf == nullptr) return RefusedCall();
  *lpxf = XformOf(dc->state().world);
  return TRUE;
}

BOOL WINAPI ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr || dc->state().graphicsMode != GM_ADVANCED) return RefusedCall();
  // A reference, so the cases below change the context's transform in place; a refused one leaves
  // it as it was.
  Affine& world = dc->state().world;
  switch (mode) {
    // The matrix is not read here, so lpxf may be null.
    case MWT_IDENTITY:
      world = Affine();
      return TRUE;
    case MWT_LEFTMULTIPLY:
      if (lpxf == nullptr || Singular(*lpxf)) return RefusedCall();
      // The new transform acts first, then the old one. With a world that moves x by 10 and a new
      // scale of 2, x = 1 maps to 1 * 2 + 10 = 12.
      world = AffineOf(*lpxf).Then(world);
      return TRUE;
    case MWT_RIGHTMULTIPLY:
      if (lpxf == nullptr || Singular(*lpxf)) return RefusedCall();
      // Here the old transform acts first: the same example gives (1 + 10) * 2 = 22.
      world = world.Then(AffineOf(*lpxf));
      return TRUE;
    default:
      return RefusedCall();
  }
}

// Both inputs are read and combined before the output is written, so lpxfOut may be the same
// structure as either of them. Singular inputs are accepted, as nothing is inverted.
BOOL WINAPI CombineTransform(LPXFORM lpxfOut, const XFORM* lpxf1, const XFORM* lpxf2) {
  if (lpxfOut == nullptr || lpxf1 == nullptr || lpxf2 == nullptr) return RefusedCall();
  *lpxfOut = XformOf(AffineOf(*lpxf1).Then(AffineOf(*lpxf2)));
  return TRUE;
}

int WINAPI SetMapMode(HDC hdc, int iMode) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr || iMode < MM_TEXT || iMode > MM_ANISOTROPIC) return RefusedCall(0);
  DeviceContext::State& s = dc->state();
  const int previous = s.mapMode;
  s.mapMode = iMode;
  // The fixed modes and the text mode set their extents; the scalable ones keep what they had.
  if (iMode != MM_ISOTROPIC && iMode != MM_ANISOTROPIC) {
    // Extents set earlier are lost here: going from MM_ANISOTROPIC to MM_TEXT and back starts
    // again at 1 to 1.
    s.windowExt = SIZE{1, 1};
    s.viewportExt = SIZE{1, 1};
  }
  return previous;
}
int WINAPI GetMapMode(HDC hdc) { return Read(hdc, &DeviceContext::State::mapMode, 0); }

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetPair(hdc, &DeviceContext::State::windowOrg, x, y, lppt);
}
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint) { return GetPair(hdc, &DeviceContext::State::windowOrg, lppoint); }
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetPair(hdc, &DeviceContext::State::viewportOrg, x, y, lppt);
}
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
  return GetPair(hdc, &DeviceContext::State::viewportOrg, lppoint);
}
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  // SetPair reports the origin as it was before the move: from (5,5), an offset of (3,-2) stores
  // (8,3) and answers (5,5).
  const POINT now = dc->state().viewportOrg;
  return SetPair(hdc, &DeviceContext::State::viewportOrg, now.x + x, now.y + y, lppt);
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  DeviceContext* dc = ContextOf(hdc);
  // Extents form the ratio between logical and device units, so a zero is refused in any mapping
  // mode, even one that would ignore it. Negative values pass and turn an axis round.
  if (dc == nullptr || x == 0 || y == 0) return RefusedCall();
  if (lpsz != nullptr) *lpsz = dc->state().windowExt;
  // Only the scalable modes take extents; the others keep theirs and succeed.
  if (dc->state().mapMode == MM_ISOTROPIC || dc->state().mapMode == MM_ANISOTROPIC) dc->state().windowExt = SIZE{x, y};
  return TRUE;
}

BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr || x == 0 || y == 0) return RefusedCall();
  // The current extent is reported even in a mode that then ignores the new one, so a TRUE result
  // does not mean that the extent changed.
  if (lpsz != nullptr) *lpsz = dc->state().viewportExt;
  if (dc->state().mapMode == MM_ISOTROPIC || dc->state().mapMode == MM_ANISOTROPIC) {
    dc->state().viewportExt = SIZE{x, y};
  }
  return TRUE;
}

// Points are converted in place. A count of 0 succeeds without changing anything, but the pointer
// must still not be null.
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) { return MapPoints(hdc, lppt, c, true); }
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c) { return MapPoints(hdc, lppt, c, false); }

}  // extern "C"
