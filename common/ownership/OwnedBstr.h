// Owner of one counted wide string (BSTR): frees it when the owner goes.
#pragma once

#include <new>
#include <string>

#include "common/ownership/OwnedHandle.h"
#include "oleauto.h"

using OwnedBstr = OwnedHandle<NullWhenEmpty<BSTR, SysFreeString>>;

// A new string with the text. Memory running out throws std::bad_alloc, as any other allocation
// does: a null string would read as a missing text further on.
inline OwnedBstr MakeBstr(const std::u16string& text) {
  OwnedBstr made(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
  if (!made) throw std::bad_alloc();
  return made;
}

// The text of a string; a null string reads as empty.
inline std::u16string BstrText(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }
