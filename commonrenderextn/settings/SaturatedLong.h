// Values from devmodes and the platform are worked out in 64 bits or floating point and brought
// back into the platform's 32-bit LONG without wrapping.
#pragma once

#include <windows.h>

#include <algorithm>
#include <concepts>
#include <cstdint>

template <std::integral Integer>
LONG SaturatedLong(Integer value) {
  if constexpr (std::is_unsigned_v<Integer>) {
    return static_cast<LONG>(std::min<uint64_t>(value, INT32_MAX));
  } else {
    return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  }
}

// Truncates toward zero.
inline LONG SaturatedLong(double value) {
  return static_cast<LONG>(std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}
