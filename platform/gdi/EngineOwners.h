// Owners of the engine objects a drawing call makes for one call: clip objects, paths, brushes
// (with the colour translation a pattern brush keeps), colour translations and strings.
#pragma once

#include <memory>

#include "standin/GdiEngine.h"
#include "winddi.h"

struct ClipDeleter {
  void operator()(CLIPOBJ* pco) const { EngDeleteClip(pco); }
};
using ClipOwner = std::unique_ptr<CLIPOBJ, ClipDeleter>;

struct PathDeleter {
  void operator()(PATHOBJ* ppo) const { EngDeletePath(ppo); }
};
using PathOwner = std::unique_ptr<PATHOBJ, PathDeleter>;

struct XlateDeleter {
  void operator()(XLATEOBJ* pxlo) const { standin::DeleteXlateObj(pxlo); }
};
using XlateOwner = std::unique_ptr<XLATEOBJ, XlateDeleter>;

struct StrDeleter {
  void operator()(STROBJ* pstro) const { standin::DeleteStrObj(pstro); }
};
using StrOwner = std::unique_ptr<STROBJ, StrDeleter>;

// A brush, the translation its pattern is read through and the pattern's pixels when they are a
// copy made for the brush (all deleted after the brush).
class BrushOwner {
 public:
  BrushOwner() = default;
  BrushOwner(BRUSHOBJ* pbo, XlateOwner xlate, std::shared_ptr<void> pattern = nullptr)
      : m_pattern(std::move(pattern)), m_xlate(std::move(xlate)), m_bo(pbo) {}
  ~BrushOwner() {
    if (m_bo != nullptr) standin::DeleteBrushObj(m_bo);
  }
  BrushOwner(BrushOwner&& other) noexcept
      : m_pattern(std::move(other.m_pattern)), m_xlate(std::move(other.m_xlate)), m_bo(other.m_bo) {
    other.m_bo = nullptr;
  }
  BrushOwner& operator=(BrushOwner&&) = delete;
  BrushOwner(const BrushOwner&) = delete;
  BrushOwner& operator=(const BrushOwner&) = delete;
  BRUSHOBJ* get() const { return m_bo; }

 private:
  std::shared_ptr<void> m_pattern;
  XlateOwner m_xlate;
  BRUSHOBJ* m_bo = nullptr;
};
