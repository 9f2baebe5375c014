// Counted wide strings (BSTR): a length prefix in bytes just before the text, which is always
// terminated. Null stands for the empty string wherever a BSTR is read.
#pragma once

#include "windef.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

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

}  // extern "C"
