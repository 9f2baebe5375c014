// The mode byte of the compression pipeline: the low nibble names the compression method,
// a high nibble of 1 inserts the pixel-replication filter.
#pragma once

#include <windows.h>

namespace pipelinemode {

constexpr DWORD kMethod10 = 0xA;
constexpr DWORD kMethod12 = 0xC;
constexpr DWORD kFilterNibble = 1;

constexpr DWORD Method(DWORD mode) { return mode & 0x0F; }
constexpr bool WantsFilter(DWORD mode) { return ((mode >> 4) & 0x0F) == kFilterNibble; }

}  // namespace pipelinemode
