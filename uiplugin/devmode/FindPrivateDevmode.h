// The locator of the private devmode block behind a public devmode.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include "common/devmode/TPrivateDm.h"

// The block at the end of the driver-extra area when it carries the block's signature; false (and
// *privateDevmode null) when the devmode has no room for one. Only a devmode whose public part is
// the full 220 bytes holds the block where the offset says, so any other is refused.
bool FindPrivateDevmode(DEVMODEW* publicDevmode, _TPrivateDm** privateDevmode);
