// The method names the print job processor's command units log their failures under.
#pragma once

#include <windows.h>

namespace jobcommands {

inline constexpr LPCWSTR kProcessCommand = u"CPrintJobProcessor::ProcessCommand";
inline constexpr LPCWSTR kGenerateCommand = u"CPrintJobProcessor::GenerateCommand";

}  // namespace jobcommands
