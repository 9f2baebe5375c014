// Benchmark support: counts every heap allocation of the process, so that a run shows whether the
// steady state allocates per row. Include it in exactly one source file of a benchmark program:
// it replaces the global operator new and delete.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace langbench {
inline std::atomic<size_t> g_allocations{0};
inline size_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace langbench

// The replacements are kept out of line: inlined into a caller, the compiler would pair the
// malloc and free inside them with the caller's new and delete and take them for a mismatch.
[[gnu::noinline]] void* operator new(size_t size) {
  langbench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
