// Owners of what the core driver takes through COM: an interface released and a counted string
// freed whatever leaves the scope.
#pragma once

#include <objbase.h>
#include <oleauto.h>

#include <memory>

namespace unidrv {

struct Releaser {
  void operator()(IUnknown* object) const {
    if (object != nullptr) object->Release();
  }
};
template <typename Interface>
using Held = std::unique_ptr<Interface, Releaser>;

struct StringFreer {
  void operator()(OLECHAR* text) const { SysFreeString(text); }
};
using HeldString = std::unique_ptr<OLECHAR, StringFreer>;

}  // namespace unidrv
