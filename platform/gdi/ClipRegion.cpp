/*
 * Keeps a clip as a sorted list of disjoint rectangles and answers from it which parts of a
 * drawing are visible. SetRectangles cuts its input into horizontal bands, and the later steps
 * lean on that order: ForEachMeeting finds its rectangles by binary search. Clips live in one
 * shared registry, through which the helpers get from a CLIPOBJ back to its region; where none is
 * found they clip to the bounds alone. An enumeration keeps its own list of indices, so
 * StartEnumeration must come before NextBatch and again after the rectangles change.
 */
#include "ClipRegion.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <new>

#include "HandleRegistry.h"

namespace {

HandleRegistry<ClipRegion>& Clips() {
  static HandleRegistry<ClipRegion> clips;
  return clips;
}

// Numbers region contents, not clip objects: construction and each change of the rectangles take a
// new one, so a cached region can be told from the current one by iUniq.
std::atomic<ULONG> g_nextUniq{1};

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// The x intervals that the rectangles cover on a band, merged and sorted.
std::vector<std::pair<LONG, LONG>> BandIntervals(const std::vector<RECTL>& input, LONG top, LONG bottom) {
  std::vector<std::pair<LONG, LONG>> spans;
  for (const RECTL& r : input) {
    // The band lies between neighbouring cut lines of SetRectangles, so a rectangle spans it
    // wholly or not at all.
    if (r.top <= top && r.bottom >= bottom) spans.emplace_back(r.left, r.right);
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<LONG, LONG>> merged;
  for (const auto& s : spans) {
    // Touching spans join as well as overlapping ones, and max keeps the longer end of a nested
    // span: (0,4) and (2,6) give (0,6), while (0,10) and (2,3) stay (0,10).
    if (!merged.empty() && s.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, s.second);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

// Visits the rectangles of a region (in bands, top down, left to right within a band) that can
// meet an area: only those of the bands the area crosses, and in each from the first that ends
// right of the area's left, so that a span or a pixel costs what it meets, not the whole region.
template <typename Visit>
void ForEachMeeting(const std::vector<RECTL>& rects, const RECTL& area, Visit visit) {
  // Both binary searches need the order SetRectangles builds: bottoms never decrease over the
  // list, and right edges rise within a band. The visitor gets whole rectangles and must cut them
  // to the area itself.
  auto band = std::partition_point(rects.begin(), rects.end(), [&](const RECTL& r) { return r.bottom <= area.top; });
  while (band != rects.end() && band->top < area.bottom) {
    const LONG top = band->top;
    const auto end = std::find_if(band, rects.end(), [top](const RECTL& r) { return r.top != top; });
    for (auto r = std::partition_point(band, end, [&](const RECTL& r) { return r.right <= area.left; });
         r != end && r->left < area.right; ++r) {
      visit(*r);
    }
    band = end;
  }
}

}  // namespace

ClipRegion::ClipRegion() {
  m_co.iUniq = g_nextUniq.fetch_add(1);
  m_co.iDComplexity = DC_TRIVIAL;
  m_co.iFComplexity = FC_RECT;
  m_co.iMode = TC_RECTANGLES;
}

ClipRegion* ClipRegion::FromObject(CLIPOBJ* pco) { return Clips().Find(pco); }

CLIPOBJ* ClipRegion::Create() {
  ClipRegion* clip = Clips().Adopt(std::unique_ptr<ClipRegion>(new (std::nothrow) ClipRegion()));
  return clip != nullptr ? clip->Object() : nullptr;
}

bool ClipRegion::Delete(CLIPOBJ* pco) { return Clips().Destroy(pco); }

void ClipRegion::SetRectangles(const RECTL* prcl, ULONG c) {
  std::vector<RECTL> input;
  for (ULONG i = 0; i < c; ++i) {
    if (!IsEmpty(prcl[i])) input.push_back(prcl[i]);
  }
  std::vector<LONG> ys;
  for (const RECTL& r : input) {
    ys.push_back(r.top);
    ys.push_back(r.bottom);
  }
  // Each top and bottom edge becomes a cut line. {0,0,4,4} and {2,2,6,6} give 0, 2, 4, 6 and so
  // the rectangles {0,0,4,2}, {0,2,6,4} and {2,4,6,6}.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  m_rects.clear();
  std::vector<std::pair<LONG, LONG>> previous;
  size_t previousStart = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const auto intervals = BandIntervals(input, ys[i], ys[i + 1]);
    // A band equal to the one above it and touching it extends those rectangles downwards.
    if (!intervals.empty() && intervals == previous && previousStart < m_rects.size() &&
        m_rects.back().bottom == ys[i]) {
      for (size_t k = previousStart; k < m_rects.size(); ++k) m_rects[k].bottom = ys[i + 1];
      continue;
    }
    previousStart = m_rects.size();
    for (const auto& s : intervals) m_rects.push_back(RECTL{s.first, ys[i], s.second, ys[i + 1]});
    previous = intervals;
  }
  m_co.iUniq = g_nextUniq.fetch_add(1);
  // An empty region must not look trivial, which would let everything through; DC_RECT with empty
  // bounds makes the drawing helpers visit nothing.
  if (m_rects.empty()) {
    m_co.rclBounds = RECTL{0, 0, 0, 0};
    m_co.iDComplexity = DC_RECT;
    m_co.iFComplexity = FC_RECT;
    return;
  }
  RECTL bounds = m_rects.front();
  for (const RECTL& r : m_rects) {
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
  }
  m_co.rclBounds = bounds;
  m_co.iDComplexity = m_rects.size() == 1 ? DC_RECT : DC_COMPLEX;
  m_co.iFComplexity = m_rects.size() == 1 ? FC_RECT : (m_rects.size() <= 4 ? FC_RECT4 : FC_COMPLEX);
}

void ClipRegion::SetBoundsOnly(const RECTL& rcl, BYTE iDComplexity) {
  m_rects.assign(1, rcl);
  if (IsEmpty(rcl)) m_rects.clear();
  m_co.iUniq = g_nextUniq.fetch_add(1);
  m_co.rclBounds = rcl;
  m_co.iDComplexity = iDComplexity;
  m_co.iFComplexity = FC_RECT;
}

// Lists indices into m_rects in the wanted order; a direction that is neither upward nor leftward
// gives the stored order. The result is the count, or 0xFFFFFFFF when it exceeds cLimit, but the
// enumeration is ready either way.
ULONG ClipRegion::StartEnumeration(ULONG iDirection, ULONG cLimit) {
  // The bands are stored top down; upward orders reverse the bands, leftward ones each band.
  const bool up = iDirection == CD_RIGHTUP || iDirection == CD_LEFTUP;
  const bool left = iDirection == CD_LEFTDOWN || iDirection == CD_LEFTUP;
  m_order.clear();
  std::vector<std::pair<size_t, size_t>> bands;
  for (size_t i = 0; i < m_rects.size();) {
    size_t j = i;
    while (j < m_rects.size() && m_rects[j].top == m_rects[i].top) ++j;
    bands.emplace_back(i, j);
    i = j;
  }
  if (up) std::reverse(bands.begin(), bands.end());
  for (const auto& band : bands) {
    for (size_t k = 0; k < band.second - band.first; ++k) {
      m_order.push_back(left ? band.second - 1 - k : band.first + k);
    }
  }
  m_next = 0;
  return m_rects.size() <= cLimit ? static_cast<ULONG>(m_rects.size()) : 0xFFFFFFFFu;
}

// The last rectangles come together with a false result, so a caller must use the batch before it
// tests the answer.
bool ClipRegion::NextBatch(ULONG room, ULONG* pc, RECTL* prcl) {
  ULONG c = 0;
  while (c < room && m_next < m_order.size()) prcl[c++] = m_rects[m_order[m_next++]];
  *pc = c;
  return m_next < m_order.size();
}

// The output is written even when the result is false, and may then be inverted: {0,0,2,2} and
// {4,0,6,2} leave {4,0,2,2}. DrawableArea therefore returns a zero rectangle in that case.
bool IntersectRect(RECTL* out, const RECTL& a, const RECTL& b) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return !IsEmpty(*out);
}

void ForEachClipRect(CLIPOBJ* pco, const RECTL& area, const std::function<void(const RECTL&)>& visit) {
  RECTL cut;
  if (pco == nullptr || pco->iDComplexity == DC_TRIVIAL) {
    if (!IsEmpty(area)) visit(area);
    return;
  }
  if (pco->iDComplexity == DC_RECT) {
    if (IntersectRect(&cut, area, pco->rclBounds)) visit(cut);
    return;
  }
  const ClipRegion* region = ClipRegion::FromObject(pco);
  if (region == nullptr) {
    if (IntersectRect(&cut, area, pco->rclBounds)) visit(cut);
    return;
  }
  ForEachMeeting(region->Rectangles(), area, [&](const RECTL& r) {
    if (IntersectRect(&cut, area, r)) visit(cut);
  });
}

bool ClipContains(CLIPOBJ* pco, LONG x, LONG y) {
  const auto contains = [x, y](const RECTL& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
  if (pco == nullptr || pco->iDComplexity == DC_TRIVIAL) return true;
  const ClipRegion* region = ClipRegion::FromObject(pco);
  if (pco->iDComplexity == DC_RECT || region == nullptr) return contains(pco->rclBounds);
  // This must precede the one-pixel area below, where x + 1 or y + 1 would overflow. Right and
  // bottom edges are exclusive, so no rectangle can hold such a pixel.
  if (x == INT32_MAX || y == INT32_MAX) return false;  // right of or below every rectangle
  bool inside = false;
  ForEachMeeting(region->Rectangles(), RECTL{x, y, x + 1, y + 1},
                 [&](const RECTL& r) { inside = inside || contains(r); });
  return inside;
}

RECTL DrawableArea(const SURFOBJ* pso, const CLIPOBJ* pco) {
  const RECTL surface{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
  if (pco == nullptr || pco->iDComplexity == DC_TRIVIAL) return surface;
  RECTL area;
  return IntersectRect(&area, surface, pco->rclBounds) ? area : RECTL{0, 0, 0, 0};
}
