// The local heap: blocks carry their size in a header so LocalSize can answer it.
#include <cstdlib>
#include <cstring>

#include "standin/Faults.h"
#include "winbase.h"

namespace {

// The alignment makes the header's size a multiple of 16, so the caller's memory right behind it
// keeps the 16-byte alignment of the block.
struct alignas(16) BlockHeader {
  SIZE_T size;
  uint64_t magic;
};
// Marks a live block. The other calls check it before they trust the header, and LocalFree clears
// it.
constexpr uint64_t kBlockMagic = 0x4C4F43414C4D454DULL;

// Steps back from the caller's memory to the header, so mem must not be null.
BlockHeader* HeaderOf(HLOCAL mem) { return static_cast<BlockHeader*>(mem) - 1; }

}  // namespace

extern "C" {

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  auto* header = standin::FailsNow(standin::FaultKind::kAllocation)
                     ? nullptr
                     : static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + (bytes ? bytes : 1)));
  if (!header) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Holds the size asked for, so a block of 0 bytes reports 0 although one byte was allocated for
  // it.
  header->size = bytes;
  header->magic = kBlockMagic;
  standin::CountOpened(standin::OpenKind::kLocalBlock);
  if (flags & LMEM_ZEROINIT) std::memset(header + 1, 0, bytes);
  return header + 1;
}

HLOCAL WINAPI LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags) {
  if (!mem || HeaderOf(mem)->magic != kBlockMagic) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Read before realloc, which may move the block and free the old header.
  SIZE_T old = HeaderOf(mem)->size;
  auto* header =
      standin::FailsNow(standin::FaultKind::kAllocation)
          ? nullptr
          : static_cast<BlockHeader*>(std::realloc(HeaderOf(mem), sizeof(BlockHeader) + (bytes ? bytes : 1)));
  // A failed realloc leaves the old block valid with its old size, and the caller still owns it.
  if (!header) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header->size = bytes;
  // Only the added part is cleared: growing from 10 to 16 bytes zeroes bytes 10 to 15.
  if ((flags & LMEM_ZEROINIT) && bytes > old) std::memset(reinterpret_cast<BYTE*>(header + 1) + old, 0, bytes - old);
  return header + 1;
}

// Null means success here; a refused block is handed back to the caller.
HLOCAL WINAPI LocalFree(HLOCAL mem) {
  if (!mem) return nullptr;
  BlockHeader* header = HeaderOf(mem);
  if (header->magic != kBlockMagic) {
    SetLastError(ERROR_INVALID_HANDLE);
    return mem;
  }
  header->magic = 0;
  std::free(header);
  standin::CountClosed(standin::OpenKind::kLocalBlock);
  return nullptr;
}

SIZE_T WINAPI LocalSize(HLOCAL mem) {
  if (!mem || HeaderOf(mem)->magic != kBlockMagic) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return HeaderOf(mem)->size;
}

int WINAPI MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product of two ints always fits in 64 bits, so only the final result needs a range check.
  int64_t product = static_cast<int64_t>(number) * numerator;
  // Rounded half away from zero, as the platform does.
  int64_t half = (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator) / 2;
  // The sign is set aside so that rounding works on magnitudes: -5 * 1 / 2 gives (5 + 1) / 2 = 3,
  // then -3.
  bool negative = (product < 0) != (denominator < 0);
  int64_t magnitude = (product < 0 ? -product : product) + half;
  int64_t result = magnitude / (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
  if (negative) result = -result;
  // The same -1 reports a zero denominator, and it can also be a true result, as for -1 * 1 / 1.
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}

}  // extern "C"
