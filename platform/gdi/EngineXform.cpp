/*
 * Keeps world-to-device matrices behind XFORMOBJs, classifies them and applies them to points. The
 * entry points look the object up in a registry: the two that read a matrix answer DDI_ERROR for
 * an unknown object, while XFORMOBJ_bApplyXform goes through MatrixOf and treats it as the
 * identity.
 */
#include "EngineXform.h"

#include <cmath>
#include <memory>
#include <new>

#include "HandleRegistry.h"
#include "standin/GdiEngine.h"

namespace {

HandleRegistry<EngineXform>& Xforms() {
  static HandleRegistry<EngineXform> xforms;
  return xforms;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
LONG RoundToLong(double v) { return static_cast<LONG>(std::lround(v)); }

}  // namespace

EngineXform* EngineXform::FromObject(XFORMOBJ* pxo) { return Xforms().Find(pxo); }

XFORMOBJ* EngineXform::Create(const XFORML& xform) {
  EngineXform* created = Xforms().Adopt(std::unique_ptr<EngineXform>(new (std::nothrow) EngineXform(xform)));
  return created != nullptr ? created->Object() : nullptr;
}

bool EngineXform::Delete(XFORMOBJ* pxo) { return Xforms().Destroy(pxo); }

ULONG EngineXform::Kind() const {
  const XFORML& m = m_xform;
  // The tests run from the most general kind down, so a scale with an offset is GX_SCALE.
  if (m.eM12 != 0.0f || m.eM21 != 0.0f) return GX_GENERAL;
  if (m.eM11 != 1.0f || m.eM22 != 1.0f) return GX_SCALE;
  if (m.eDx != 0.0f || m.eDy != 0.0f) return GX_OFFSET;
  return GX_IDENTITY;
}

XFORML MatrixOf(XFORMOBJ* pxo) {
  const EngineXform* xform = EngineXform::FromObject(pxo);
  return xform != nullptr ? xform->Matrix() : XFORML{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
}

extern "C" {

ULONG APIENTRY XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform) {
  const EngineXform* xform = EngineXform::FromObject(pxo);
  if (xform == nullptr) return DDI_ERROR;
  if (pxform != nullptr) *pxform = xform->Matrix();
  return xform->Kind();
}

ULONG APIENTRY XFORMOBJ_iGetFloatObjXform(XFORMOBJ* pxo, FLOATOBJ_XFORM* pxfo) {
  const EngineXform* xform = EngineXform::FromObject(pxo);
  if (xform == nullptr) return DDI_ERROR;
  if (pxfo != nullptr) {
    const XFORML& m = xform->Matrix();
    *pxfo = FLOATOBJ_XFORM{m.eM11, m.eM12, m.eM21, m.eM22, m.eDx, m.eDy};
  }
  return xform->Kind();
}

BOOL APIENTRY XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn, PVOID pvOut) {
  if (pvIn == nullptr || pvOut == nullptr || iMode > XF_INV_FXTOL) return FALSE;
  const XFORML m = MatrixOf(pxo);
  const bool inverse = iMode == XF_INV_LTOL || iMode == XF_INV_FXTOL;
  const double det = static_cast<double>(m.eM11) * m.eM22 - static_cast<double>(m.eM12) * m.eM21;
  // A matrix with a zero determinant has no inverse, but it can still be applied forwards.
  if (inverse && det == 0.0) return FALSE;
  // Fixed-point coordinates count sixteenths: an input of 40 means 2.5, and a result of 2.5 is
  // written as 40.
  const double inScale = iMode == XF_INV_FXTOL ? 1.0 / 16.0 : 1.0;
  const double outScale = iMode == XF_LTOFX ? 16.0 : 1.0;
  const auto* in = static_cast<const LONG*>(pvIn);
  auto* out = static_cast<LONG*>(pvOut);
  for (ULONG i = 0; i < cPoints; ++i) {
    // Both coordinates are read before either is written, so pvIn and pvOut may be the same array.
    double x = in[2 * i] * inScale, y = in[2 * i + 1] * inScale;
    double tx, ty;
    if (inverse) {
      // The forward way adds the offset last, so the inverse takes it off first. With eM11 = 2,
      // eM22 = 3, eDx = 5 and no shear, x = 10 goes to 25 and comes back as 20 * 3 / 6 = 10.
      x -= m.eDx;
      y -= m.eDy;
      tx = (x * m.eM22 - y * m.eM21) / det;
      ty = (y * m.eM11 - x * m.eM12) / det;
    } else {
      tx = x * m.eM11 + y * m.eM21 + m.eDx;
      ty = x * m.eM12 + y * m.eM22 + m.eDy;
    }
    out[2 * i] = RoundToLong(tx * outScale);
    out[2 * i + 1] = RoundToLong(ty * outScale);
  }
  return TRUE;
}

}  // extern "C"

namespace standin {

XFORMOBJ* CreateXformObj(const XFORML& xform) { return EngineXform::Create(xform); }
void DeleteXformObj(XFORMOBJ* pxo) { EngineXform::Delete(pxo); }

}  // namespace standin
