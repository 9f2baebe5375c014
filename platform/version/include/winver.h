// Version information of a module file: its version resource (the VS_VERSIONINFO tree) and the
// queries into it.
#pragma once

#include "windef.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VOS_NT_WINDOWS32 0x00040004L
#define VFT_UNKNOWN 0x00000000L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO layout");

extern "C" {

// The size of the file's version resource, 0 when the file cannot be read or has none (the last
// error tells which). *lpdwHandle is set to 0.
DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);
// Copies the version resource (at most dwLen bytes) into lpData. The root node's length is cut to
// the bytes copied, so that VerQueryValueW stays inside them whatever the file claims; fewer bytes
// than a node's header fail (ERROR_INSUFFICIENT_BUFFER, or ERROR_INVALID_DATA for such a resource).
BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// "\" gives the VS_FIXEDFILEINFO (length in bytes); "\VarFileInfo\Translation" the list of
// {language, code page} WORD pairs (bytes); "\StringFileInfo\llllcccc\Name" a text (length in
// characters with the terminator). Keys compare without regard to case. FALSE when not found
// (ERROR_RESOURCE_TYPE_NOT_FOUND) or damaged (ERROR_INVALID_DATA: also a text without its
// terminator, or a value of the string tables that is no text). Only the root node's length bounds
// the walk: pass a block from GetFileVersionInfoW.
BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen);

}  // extern "C"
