// Universally unique identifiers of the remote-procedure-call runtime: a new random (version 4)
// identifier and its text form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lower case.
#pragma once

#include "windef.h"

typedef LONG RPC_STATUS;
typedef GUID UUID;
typedef WCHAR* RPC_WSTR;
#define RPC_S_OK 0L
#define RPC_S_OUT_OF_MEMORY 14L
#define RPC_S_INVALID_ARG 87L

extern "C" {

RPC_STATUS WINAPI UuidCreate(UUID* Uuid);
// The text is the runtime's; free it with RpcStringFreeW.
RPC_STATUS WINAPI UuidToStringW(const UUID* Uuid, RPC_WSTR* StringUuid);
RPC_STATUS WINAPI RpcStringFreeW(RPC_WSTR* String);

}  // extern "C"
