// Which code the raster pipeline runs: the wide paths, chosen at run time by the processor's
// features (the default), or the plain per-pixel reference code they must match byte for byte.
// Tests and benchmarks switch between the two to compare them; the choice is read once per row.
#pragma once

#include <atomic>

namespace rasterpaths {

enum class Path { kWide, kReference };

inline std::atomic<Path>& Selected() {
  static std::atomic<Path> path{Path::kWide};
  return path;
}

inline void Select(Path path) { Selected().store(path, std::memory_order_relaxed); }
inline bool WideInUse() { return Selected().load(std::memory_order_relaxed) == Path::kWide; }

// Selects a path for one scope and restores the previous one after it.
class ScopedPath {
 public:
  explicit ScopedPath(Path path) : m_previous(Selected().exchange(path, std::memory_order_relaxed)) {}
  ~ScopedPath() { Select(m_previous); }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  Path m_previous;
};

}  // namespace rasterpaths
