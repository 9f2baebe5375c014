// The log texts the custom-forms feature's units share.
#pragma once

#include <windows.h>

namespace customforms {

inline constexpr WCHAR kNoWorker[] = u"m_pConfigWorker is NULL";
inline constexpr WCHAR kNoForm[] = u"regCustomForm is NULL";

}  // namespace customforms
