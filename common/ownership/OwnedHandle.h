// One owner of one platform handle: closes it when the owner goes, moves but never copies.
// Traits name the handle type, its empty value, which values are open and how one is closed.
#pragma once

#include <utility>

template <typename Traits>
class OwnedHandle {
 public:
  using Handle = typename Traits::Handle;

  OwnedHandle() = default;
  explicit OwnedHandle(Handle handle) : m_handle(handle) {}
  ~OwnedHandle() { reset(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  OwnedHandle(OwnedHandle&& other) noexcept : m_handle(other.release()) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  Handle get() const { return m_handle; }
  explicit operator bool() const { return Traits::IsOpen(m_handle); }
  // Gives the handle up without closing it; the owner is empty afterwards.
  Handle release() { return std::exchange(m_handle, Traits::Empty()); }
  // Closes the handle held (if open) and holds the given one.
  void reset(Handle handle = Traits::Empty()) {
    const Handle old = std::exchange(m_handle, handle);
    if (Traits::IsOpen(old)) Traits::Close(old);
  }
  // For a call that returns a new handle through a pointer: closes the one held first.
  Handle* put() {
    reset();
    return &m_handle;
  }

 private:
  Handle m_handle = Traits::Empty();
};

// Traits of the handles that are empty when null, closed by the given function.
template <typename THandle, void (*CloseFunction)(THandle)>
struct NullWhenEmpty {
  using Handle = THandle;
  static Handle Empty() { return nullptr; }
  static bool IsOpen(Handle handle) { return handle != nullptr; }
  static void Close(Handle handle) { CloseFunction(handle); }
};
