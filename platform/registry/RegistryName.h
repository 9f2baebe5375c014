// Key and value names: how they are split, checked and compared.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace registry {

// A key name component holds at most 255 characters, a value name at most 16383.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

// A platform string argument as a view; a null pointer is the empty name (the default value).
std::u16string_view NameArgument(LPCWSTR text);

// The components of a sub-key path. Leading, trailing and doubled backslashes add no component,
// so "\A\\B\" names the same key as "A\B".
std::vector<std::u16string_view> SplitKeyPath(std::u16string_view path);

// Names compare without regard to case. The folded form is the upper-cased name as big-endian
// UTF-16 bytes, so that comparing the bytes orders names the way sub-keys are enumerated.
std::string FoldedName(std::u16string_view name);
// True when two names fold to the same form.
bool SameName(std::u16string_view a, std::u16string_view b);

// The name's UTF-16 code units as stored bytes, and back.
std::string NameBytes(std::u16string_view name);
std::u16string NameFromBytes(const void* bytes, size_t size);

}  // namespace registry
