// Identifiers of the remote-procedure-call runtime, from the host's kernel random source.
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "rpcdce.h"

extern "C" {

RPC_STATUS WINAPI UuidCreate(UUID* Uuid) {
  if (!Uuid) return RPC_S_INVALID_ARG;
  BYTE bytes[sizeof(UUID)];
  size_t filled = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted, so the loop goes on until all
  // are there. The caller's structure is written only after that, and a failure leaves it
  // untouched.
  while (filled < sizeof(bytes)) {
    const ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return RPC_S_OUT_OF_MEMORY;
    }
    filled += static_cast<size_t>(got);
  }
  // The first byte becomes the highest, so the text form shows the bytes in the order drawn,
  // whatever the host's byte order.
  Uuid->Data1 = static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16 |
                static_cast<DWORD>(bytes[2]) << 8 | bytes[3];
  Uuid->Data2 = static_cast<WORD>(bytes[4] << 8 | bytes[5]);
  // Version 4 (random) in the high nibble of the third group, the standard variant in Data4[0].
  Uuid->Data3 = static_cast<WORD>(((bytes[6] & 0x0F) | 0x40) << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) Uuid->Data4[i] = bytes[8 + i];
  // Keeps six random bits and sets the top two to 10: 0xFF becomes 0xBF.
  Uuid->Data4[0] = static_cast<BYTE>((Uuid->Data4[0] & 0x3F) | 0x80);
  return RPC_S_OK;
}

RPC_STATUS WINAPI UuidToStringW(const UUID* Uuid, RPC_WSTR* StringUuid) {
  if (!Uuid || !StringUuid) return RPC_S_INVALID_ARG;
  // 32 digits, 4 hyphens and the terminator.
  char text[37];
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", Uuid->Data1, Uuid->Data2,
                Uuid->Data3, Uuid->Data4[0], Uuid->Data4[1], Uuid->Data4[2], Uuid->Data4[3], Uuid->Data4[4],
                Uuid->Data4[5], Uuid->Data4[6], Uuid->Data4[7]);
  // The caller owns this array and must return it through RpcStringFreeW, whose delete[] matches
  // this new[].
  WCHAR* wide = new (std::nothrow) WCHAR[sizeof(text)];
  if (!wide) return RPC_S_OUT_OF_MEMORY;
  for (size_t i = 0; i < sizeof(text); ++i) wide[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
  *StringUuid = wide;
  return RPC_S_OK;
}

RPC_STATUS WINAPI RpcStringFreeW(RPC_WSTR* String) {
  if (!String) return RPC_S_INVALID_ARG;
  // Deleting null does nothing, and the pointer is cleared afterwards, so freeing the same
  // variable twice is harmless.
  delete[] * String;
  *String = nullptr;
  return RPC_S_OK;
}

}  // extern "C"
