// Counted wide strings (BSTR): a length prefix in bytes just before the text, which is always
// terminated. Null stands for the empty string wherever a BSTR is read. And VARIANT, the tagged
// value of automation interfaces.
#pragma once

#include <cstddef>

#include "unknwn.h"
#include "windef.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

typedef unsigned short VARTYPE;
typedef SHORT VARIANT_BOOL;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_UI4 = 19,
  VT_LPSTR = 30,
  VT_LPWSTR = 31,
  VT_VECTOR = 0x1000
};

typedef struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    SHORT iVal;
    ULONG ulVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    IUnknown* punkVal;
    BYTE padding[16];
  };
} VARIANT, *LPVARIANT, VARIANTARG;

static_assert(sizeof(VARIANT) == 24 && offsetof(VARIANT, bstrVal) == 8);

extern "C" {

// A copy of the terminated text; null for a null text or when memory runs out.
BSTR WINAPI SysAllocString(const OLECHAR* psz);
// A string of cch characters copied from strIn, or zero-filled when strIn is null.
BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT cch);
void WINAPI SysFreeString(BSTR bstrString);
// Length in characters (0 for null).
UINT WINAPI SysStringLen(BSTR pbstr);
// Length in bytes (0 for null).
UINT WINAPI SysStringByteLen(BSTR bstr);

void WINAPI VariantInit(VARIANT* pvarg);
// Frees what the variant owns (a BSTR, a reference) and leaves it VT_EMPTY.
HRESULT WINAPI VariantClear(VARIANT* pvarg);
// Clears the destination, then copies the source (a new BSTR, one more reference).
HRESULT WINAPI VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);

}  // extern "C"
