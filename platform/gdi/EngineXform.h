// A transform of the engine (world to device) and its classification.
#pragma once

#include "winddi.h"

class EngineXform {
 public:
  explicit EngineXform(const XFORML& xform) : m_xform(xform) {}

  static EngineXform* FromObject(XFORMOBJ* pxo);
  static XFORMOBJ* Create(const XFORML& xform);
  static bool Delete(XFORMOBJ* pxo);

  XFORMOBJ* Object() { return &m_xo; }
  const XFORML& Matrix() const { return m_xform; }
  ULONG Kind() const;

 private:
  XFORMOBJ m_xo{};
  XFORML m_xform;
};

// The matrix of a transform object; null is the identity.
XFORML MatrixOf(XFORMOBJ* pxo);
