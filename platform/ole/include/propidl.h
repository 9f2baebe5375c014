// Property values (PROPVARIANT) and property keys.
#pragma once

#include <cstring>

#include "objbase.h"
#include "oleauto.h"

typedef struct tagCALPWSTR {
  ULONG cElems;
  LPWSTR* pElems;
} CALPWSTR;

typedef struct tagPROPVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    ULONG ulVal;
    short boolVal;
    LPSTR pszVal;
    LPWSTR pwszVal;
    CALPWSTR calpwstr;  // VT_VECTOR | VT_LPWSTR
  };
} PROPVARIANT, *LPPROPVARIANT;
using REFPROPVARIANT = const PROPVARIANT&;

typedef struct _tagpropertykey {
  GUID fmtid;
  DWORD pid;
} PROPERTYKEY;
using REFPROPERTYKEY = const PROPERTYKEY&;

static_assert(sizeof(PROPVARIANT) == 24 && offsetof(PROPVARIANT, pwszVal) == 8);
static_assert(sizeof(PROPERTYKEY) == 20);

inline void PropVariantInit(PROPVARIANT* pvar) { std::memset(pvar, 0, sizeof(PROPVARIANT)); }

extern "C" {

// Frees what the value owns (texts and vectors of texts from CoTaskMemAlloc) and empties it.
HRESULT WINAPI PropVariantClear(PROPVARIANT* pvar);

}  // extern "C"
