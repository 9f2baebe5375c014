#include "filterui/FilterDevmode.h"

#include <unknwn.h>

#include "common/devmode/PrivateDmBlock.h"

const _TPrivateDm* PrivateBlockOf(const DEVMODEW* pDevmode) {
  const auto* pbDevmode = reinterpret_cast<const BYTE*>(pDevmode);
  return reinterpret_cast<const _TPrivateDm*>(pbDevmode + FILTER_PRIVATE_BLOCK_OFFSET + pDevmode->dmDriverExtra);
}

bool IsValidPrivateDevmode(const DEVMODEW* pDevmode) {
  if (pDevmode == nullptr || pDevmode->dmDriverExtra <= PRIVATEDM_SIZE) return false;
  // Only behind a public part of 220 bytes is the block the end of the devmode's own bytes; with a
  // shorter one it would lie partly past them.
  if (pDevmode->dmSize != PUBLIC_DEVMODE_SIZE) return false;
  const _TPrivateDm* ptBlock = PrivateBlockOf(pDevmode);
  if (ptBlock->dwSignature != PRIVATEDM_SIGNATURE) return false;
  return IsPrivateDmChecksumValid(ptBlock);
}
