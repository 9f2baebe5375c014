/*
 * Finds the private block at the end of a devmode, checks it and prepares empty ones.
 * IsPrivateDevmodeValid joins the steps: it locates the block, compares the signature, then
 * compares both stored checksums with a fresh sum. Code that changes the payload or its length
 * must store the checksum again afterwards.
 */
#include "common/devmode/PrivateDmBlock.h"

#include <cstring>

DWORD ComputePrivateDmChecksum(const _TPrivateDm* ptPrivateDm) {
  const DWORD cbPayload = ptPrivateDm->cbPayload;
  // The length comes from the block itself, so it is capped to keep the loop inside the field. The
  // sum still starts from the uncapped length.
  const DWORD cbCounted = cbPayload < PRIVATEDM_PAYLOAD_FIELD_SIZE ? cbPayload : PRIVATEDM_PAYLOAD_FIELD_SIZE;
  const auto* pbPayload = reinterpret_cast<const BYTE*>(&ptPrivateDm->tPayload);
  DWORD dwSum = cbPayload;
  for (DWORD i = 0; i < cbCounted; ++i) dwSum += pbPayload[i];
  return dwSum;
}

bool IsPrivateDmChecksumValid(const _TPrivateDm* ptPrivateDm) {
  const DWORD dwSum = ComputePrivateDmChecksum(ptPrivateDm);
  return ptPrivateDm->dwChecksum1 == dwSum && ptPrivateDm->dwChecksum2 == dwSum;
}

void StorePrivateDmChecksum(_TPrivateDm* ptPrivateDm) {
  const DWORD dwSum = ComputePrivateDmChecksum(ptPrivateDm);
  ptPrivateDm->dwChecksum1 = dwSum;
  ptPrivateDm->dwChecksum2 = dwSum;
}

const _TPrivateDm* PrivateDmOfDevmode(const DEVMODEW* pDevmode) {
  if (!pDevmode || pDevmode->dmDriverExtra <= PRIVATEDM_SIZE) return nullptr;
  // Only then is the block the end of the driver-extra area.
  if (pDevmode->dmSize != PUBLIC_DEVMODE_SIZE) return nullptr;
  const auto* pbDevmode = reinterpret_cast<const BYTE*>(pDevmode);
  // With dmDriverExtra 4197 the block starts at 220 + 4197 - 4196 = 221.
  return reinterpret_cast<const _TPrivateDm*>(pbDevmode + PUBLIC_DEVMODE_SIZE + pDevmode->dmDriverExtra -
                                              PRIVATEDM_SIZE);
}

_TPrivateDm* PrivateDmOfDevmode(DEVMODEW* pDevmode) {
  // The cast to const picks the other overload; without it this function would call itself
  // forever.
  return const_cast<_TPrivateDm*>(PrivateDmOfDevmode(static_cast<const DEVMODEW*>(pDevmode)));
}

bool IsPrivateDevmodeValid(const DEVMODEW* pDevmode) {
  const _TPrivateDm* ptPrivateDm = PrivateDmOfDevmode(pDevmode);
  // The signature matters because an all-zero block passes the checksum: its length, sum and
  // stored copies are all 0.
  return ptPrivateDm && ptPrivateDm->dwSignature == PRIVATEDM_SIGNATURE && IsPrivateDmChecksumValid(ptPrivateDm);
}

void InitializeEmptyPrivateDm(_TPrivateDm* ptPrivateDm) {
  std::memset(static_cast<void*>(ptPrivateDm), 0, sizeof(*ptPrivateDm));
  ptPrivateDm->dwSize = PRIVATEDM_SIZE;
  ptPrivateDm->dwSignature = PRIVATEDM_SIGNATURE;
  ptPrivateDm->dwVersion = PRIVATEDM_VERSION;
  ptPrivateDm->tGuid = PRIVATEDM_GUID;
}
