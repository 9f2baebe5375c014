// The core driver's own part of a devmode: right after the public part, before the plug-ins'
// parts. It holds the option index of each of the core driver's features.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cstddef>

namespace unidrv {

struct CoreDevmodePart {
  static constexpr DWORD SignatureValue = 0x444E5255;  // "URND" read from the low byte up
  static constexpr size_t MaxFeatures = 56;

  DWORD signature;
  DWORD size;  // of this part
  DWORD featureCount;
  BYTE options[MaxFeatures];  // option index per feature, in the printer description's order
};

static_assert(sizeof(CoreDevmodePart) == 68);
static_assert(offsetof(CoreDevmodePart, options) == 12);

// The core part of a devmode whose public part is 220 bytes and which has room for it; null for
// any other, or when its signature or size are not the core driver's.
CoreDevmodePart* CorePartOf(DEVMODEW* devmode, size_t devmodeBytes);

}  // namespace unidrv
