#include "SurfaceBits.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "standin/Faults.h"

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// From here on memory comes from the kernel anyway (the C library maps blocks this large on its
// own), so mapping it ourselves loses no reuse of warm heap memory.
constexpr size_t kMappedFrom = size_t{4} << 20;

// The address sanitizer watches heap blocks only: under it every bitmap stays on the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMayMap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMayMap = false;
#else
constexpr bool kMayMap = true;
#endif
#else
constexpr bool kMayMap = true;
#endif

}  // namespace

SurfaceBits::~SurfaceBits() { Reset(); }

bool SurfaceBits::Allocate(size_t size, bool zeroed) {
  Reset();
  // A test that sweeps allocation faults fails this one too, as it fails the heaps'.
  if (standin::FailsNow(standin::FaultKind::kAllocation)) return false;
  if (kMayMap && size >= kMappedFrom) {
    // One huge page more than asked, so that the bits can start on a huge-page boundary.
    const size_t bytes = size + kHugePage;
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping != MAP_FAILED) {
      const uintptr_t start = (reinterpret_cast<uintptr_t>(mapping) + kHugePage - 1) & ~(kHugePage - 1);
      // Only advice: without huge pages the memory works as well, a page at a time.
      madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
      m_mapping = mapping;
      m_mappingBytes = bytes;
      m_bits = reinterpret_cast<BYTE*>(start);
      return true;
    }
  }
  // The C library's zeroing skips memory it has fresh from the kernel.
  m_bits = static_cast<BYTE*>(zeroed ? std::calloc(size, 1) : std::malloc(size));
  if (!kMayMap && m_bits != nullptr && size >= kMappedFrom) {
    // A block this large is the allocator's own fresh mapping, not yet touched: in huge pages a band
    // costs a few hundred page faults instead of tens of thousands.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(m_bits) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(m_bits) + size) & ~(kHugePage - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  }
  return m_bits != nullptr;
}

void SurfaceBits::Reset() {
  if (m_mapping != nullptr) {
    munmap(m_mapping, m_mappingBytes);
  } else {
    std::free(m_bits);
  }
  m_bits = nullptr;
  m_mapping = nullptr;
  m_mappingBytes = 0;
}
