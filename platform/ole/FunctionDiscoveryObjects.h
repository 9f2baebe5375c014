// The stand-in's Function Discovery objects (internal to the OLE area).
#pragma once

#include "functiondiscovery.h"

namespace ole {

// A new Function Discovery object answering the interface asked for.
[[nodiscard]] HRESULT CreateFunctionDiscovery(REFIID riid, LPVOID* ppv);

}  // namespace ole
