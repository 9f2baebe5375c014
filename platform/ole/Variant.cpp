// Tagged automation values: what a variant owns and how it is copied.
#include <cstring>

#include "oleauto.h"

extern "C" {

void WINAPI VariantInit(VARIANT* pvarg) {
  if (pvarg) std::memset(pvarg, 0, sizeof(VARIANT));
}

HRESULT WINAPI VariantClear(VARIANT* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  switch (pvarg->vt) {
    case VT_BSTR:
      SysFreeString(pvarg->bstrVal);
      break;
    case VT_UNKNOWN:
      if (pvarg->punkVal) pvarg->punkVal->Release();
      break;
    default:
      break;
  }
  VariantInit(pvarg);
  return S_OK;
}

HRESULT WINAPI VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  // Copying onto itself must stop here, since the clear below would free the source.
  if (pvargDest == pvargSrc) return S_OK;
  VariantClear(pvargDest);
  VARIANT copy = *pvargSrc;
  if (copy.vt == VT_BSTR && pvargSrc->bstrVal) {
    // Copied by length, so embedded nulls survive.
    copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
    // The destination was already cleared, so a failed copy leaves it empty rather than with its
    // old value.
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if (copy.vt == VT_UNKNOWN && copy.punkVal) {
    // Both variants now hold a reference, and each VariantClear releases one.
    copy.punkVal->AddRef();
  }
  *pvargDest = copy;
  return S_OK;
}

}  // extern "C"
