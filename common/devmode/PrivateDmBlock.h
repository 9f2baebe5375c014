// Locating, identifying and checking the private devmode block of a devmode.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include "common/devmode/TPrivateDm.h"

// Payload length plus the payload's first min(length, 3300) bytes, modulo 2^32.
DWORD ComputePrivateDmChecksum(const _TPrivateDm* ptPrivateDm);
// Both stored checksum copies equal the computed sum.
bool IsPrivateDmChecksumValid(const _TPrivateDm* ptPrivateDm);
// Computes the checksum and stores it at offsets 104 and 4192.
void StorePrivateDmChecksum(_TPrivateDm* ptPrivateDm);

// The block at the end of the driver-extra area, or null when the devmode has no room for one
// (dmDriverExtra at most 4196, or a public part other than 220 bytes).
_TPrivateDm* PrivateDmOfDevmode(DEVMODEW* pDevmode);
const _TPrivateDm* PrivateDmOfDevmode(const DEVMODEW* pDevmode);

// Placement, signature and checksum: whether a reader may hand the block to the importer. The caller
// vouches that the devmode's buffer holds dmSize + dmDriverExtra bytes.
bool IsPrivateDevmodeValid(const DEVMODEW* pDevmode);

// A block that holds no settings: all zero but size, signature, version and GUID
// (payload length 0, checksum 0).
void InitializeEmptyPrivateDm(_TPrivateDm* ptPrivateDm);
