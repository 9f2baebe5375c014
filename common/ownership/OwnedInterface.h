// Owner of one reference on a COM object: releases it when the owner goes.
#pragma once

#include "common/ownership/OwnedHandle.h"
#include "unknwn.h"

template <typename Interface>
struct ReleaseOnClose {
  using Handle = Interface*;
  static Handle Empty() { return nullptr; }
  static bool IsOpen(Handle object) { return object != nullptr; }
  static void Close(Handle object) { object->Release(); }
};

template <typename Interface>
using OwnedInterface = OwnedHandle<ReleaseOnClose<Interface>>;
