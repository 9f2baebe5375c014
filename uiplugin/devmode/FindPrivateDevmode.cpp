/*
 * Clears the caller's pointer before looking, so a refused devmode leaves null behind, and checks
 * the signature only once a block was located.
 */
#include "uiplugin/devmode/FindPrivateDevmode.h"

#include "common/devmode/PrivateDmBlock.h"

bool FindPrivateDevmode(DEVMODEW* publicDevmode, _TPrivateDm** privateDevmode) {
  if (privateDevmode == nullptr) return false;
  *privateDevmode = nullptr;
  _TPrivateDm* block = PrivateDmOfDevmode(publicDevmode);
  if (block == nullptr || block->dwSignature != PRIVATEDM_SIGNATURE) return false;
  *privateDevmode = block;
  return true;
}
