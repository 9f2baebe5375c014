/*
 * Finds the core driver's part behind the public devmode and checks its header before handing it
 * out.
 */
#include "CoreDevmodePart.h"

#include <wingdi.h>

namespace unidrv {

CoreDevmodePart* CorePartOf(DEVMODEW* devmode, size_t devmodeBytes) {
  // With a 220-byte public part and dmDriverExtra 68, devmodeBytes must be at least 288.
  if (devmode == nullptr || devmode->dmSize != sizeof(DEVMODEW) || devmode->dmDriverExtra < sizeof(CoreDevmodePart) ||
      devmodeBytes < static_cast<size_t>(devmode->dmSize) + devmode->dmDriverExtra) {
    return nullptr;
  }
  auto* part = reinterpret_cast<CoreDevmodePart*>(reinterpret_cast<BYTE*>(devmode) + devmode->dmSize);
  if (part->signature != CoreDevmodePart::SignatureValue || part->size != sizeof(CoreDevmodePart) ||
      part->featureCount > CoreDevmodePart::MaxFeatures) {
    return nullptr;
  }
  return part;
}

}  // namespace unidrv
