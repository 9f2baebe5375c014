// Property values: what PropVariantClear frees.
#include "propidl.h"

extern "C" HRESULT WINAPI PropVariantClear(PROPVARIANT* pvar) {
  if (!pvar) return S_OK;
  switch (pvar->vt) {
    case VT_LPSTR:
      CoTaskMemFree(pvar->pszVal);
      break;
    case VT_LPWSTR:
      CoTaskMemFree(pvar->pwszVal);
      break;
    case VT_VECTOR | VT_LPWSTR:
      // Each string is its own allocation, so the elements go before the array that holds their
      // pointers.
      for (ULONG index = 0; index < pvar->calpwstr.cElems; ++index) CoTaskMemFree(pvar->calpwstr.pElems[index]);
      CoTaskMemFree(pvar->calpwstr.pElems);
      break;
    default:
      break;
  }
  // Back to VT_EMPTY, so clearing twice frees nothing twice.
  PropVariantInit(pvar);
  return S_OK;
}
