// Descriptor of one bit array of settings keys: key k is bit (k mod 8) of byte k / 8.
#pragma once

#include <windows.h>

struct _TBitArray {
  DWORD nKeys;       // key count
  DWORD cbBitArray;  // always ceil(nKeys / 8)
  BYTE* pbBitArray;  // the bytes; bits beyond nKeys stay clear
};
using TBitArray = _TBitArray;
