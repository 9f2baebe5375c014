// A graphics object of the drawing contexts (bitmap, pen, brush, font, region, palette) and the
// process-wide table of the live ones by handle. A handle is the object's address; a context that
// has an object selected (or saved with SaveDC) holds it too, and such an object is not deleted.
// Stock objects live for the process and are never deleted.
#pragma once

#include <memory>

#include "wingdi_dc.h"

class GdiObject : public std::enable_shared_from_this<GdiObject> {
 public:
  explicit GdiObject(DWORD type) : m_type(type) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  DWORD Type() const { return m_type; }
  bool IsStock() const { return m_stock; }
  HGDIOBJ Handle() const { return reinterpret_cast<HGDIOBJ>(const_cast<GdiObject*>(this)); }

  // Enters an object into the table and answers its handle (null for null).
  static HGDIOBJ Register(const std::shared_ptr<GdiObject>& object);
  // A stock object: entered once and never deleted.
  static HGDIOBJ RegisterStock(const std::shared_ptr<GdiObject>& object);
  static std::shared_ptr<GdiObject> Find(const void* handle);
  // The object of a handle when it is of the type (OBJ_PEN also finds OBJ_EXTPEN), else null.
  template <typename T>
  static std::shared_ptr<T> FindAs(const void* handle, DWORD type) {
    std::shared_ptr<GdiObject> object = Find(handle);
    if (object == nullptr) return nullptr;
    if (object->Type() != type && !(type == OBJ_PEN && object->Type() == OBJ_EXTPEN)) return nullptr;
    return std::static_pointer_cast<T>(object);
  }
  // Takes a non-stock object out of the table; false for an unknown handle or an object a
  // context holds.
  static bool Unregister(const void* handle);

 private:
  DWORD m_type;
  bool m_stock = false;
};
