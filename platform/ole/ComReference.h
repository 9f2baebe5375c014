// Owns one reference on a COM object and releases it when it goes.
#pragma once

#include <utility>

namespace ole {

template <class Interface>
class ComReference {
 public:
  ComReference() = default;
  // Takes over a reference the caller already holds.
  static ComReference Adopt(Interface* object) {
    ComReference reference;
    reference.m_object = object;
    return reference;
  }
  // Takes a new reference.
  static ComReference Share(Interface* object) {
    if (object) object->AddRef();
    return Adopt(object);
  }
  ComReference(const ComReference& other) : m_object(other.m_object) {
    if (m_object) m_object->AddRef();
  }
  ComReference(ComReference&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  ComReference& operator=(ComReference other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }
  ~ComReference() {
    if (m_object) m_object->Release();
  }

  Interface* Get() const { return m_object; }
  Interface* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  // Hands the reference to the caller.
  Interface* Detach() { return std::exchange(m_object, nullptr); }

 private:
  Interface* m_object = nullptr;
};

}  // namespace ole
