// Owner of one counted wide string (BSTR): frees it when the owner goes.
#pragma once

#include <string>

#include "common/ownership/OwnedHandle.h"
#include "oleauto.h"

using OwnedBstr = OwnedHandle<NullWhenEmpty<BSTR, SysFreeString>>;

// A new string with the text (never null unless memory runs out).
inline OwnedBstr MakeBstr(const std::u16string& text) {
  return OwnedBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// The text of a string; a null string reads as empty.
inline std::u16string BstrText(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }
