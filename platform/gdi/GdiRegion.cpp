// Regions combined band by band: the edges of both operands cut the rows into bands, and within a
// band the spans of each operand combine like intervals of a line.
#include "GdiRegion.h"

#include <algorithm>

#include "wingdi_dc.h"

namespace {

using Spans = std::vector<std::pair<LONG, LONG>>;

// The spans of a region's band covering the rows [top, bottom).
Spans SpansOf(const std::vector<RECTL>& rects, LONG top, LONG bottom) {
  Spans spans;
  for (const RECTL& r : rects) {
    // Bands are cut at every top and bottom edge of both operands, so a rectangle either covers a
    // whole band or misses it; there is no partial overlap to handle.
    if (r.top <= top && r.bottom >= bottom) spans.emplace_back(r.left, r.right);
  }
  return spans;
}

bool Inside(const Spans& spans, LONG x) {
  for (const auto& [left, right] : spans) {
    // The right edge is outside, so spans that only touch never both contain the same x.
    if (x >= left && x < right) return true;
  }
  return false;
}

bool Keeps(int mode, bool inA, bool inB) {
  switch (mode) {
    case RGN_AND:
      return inA && inB;
    case RGN_OR:
      return inA || inB;
    case RGN_XOR:
      return inA != inB;
    case RGN_DIFF:
      return inA && !inB;
    default:
      // An unknown mode leaves the first operand as it is.
      return inA;
  }
}

// Cuts the line at every edge of both operands. No span starts or ends inside a piece, so testing
// its left edge decides all of it. For XOR of [0, 10) and [5, 15) the pieces are [0, 5), [5, 10)
// and [10, 15), and the middle one is dropped.
Spans CombineSpans(const Spans& a, const Spans& b, int mode) {
  std::vector<LONG> edges;
  for (const auto& [left, right] : a) edges.insert(edges.end(), {left, right});
  for (const auto& [left, right] : b) edges.insert(edges.end(), {left, right});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  Spans out;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    if (!Keeps(mode, Inside(a, edges[i]), Inside(b, edges[i]))) continue;
    // Pieces that touch are joined, so OR of the same two spans gives one span [0, 15) and not
    // three.
    if (!out.empty() && out.back().second == edges[i]) {
      out.back().second = edges[i + 1];
    } else {
      out.emplace_back(edges[i], edges[i + 1]);
    }
  }
  return out;
}

}  // namespace

GdiRegion::GdiRegion(const RECTL& rect) {
  // An empty or inverted rectangle leaves the region empty.
  if (rect.left < rect.right && rect.top < rect.bottom) m_rects.push_back(rect);
}

// Collects the spans of one row until a span of another row arrives, then writes the row out as
// rectangles one pixel high. Spans within a row may come in any order and overlap, but the rows
// themselves must come in ascending order, each in one run, because nothing sorts them later.
GdiRegion GdiRegion::FromSpans(const std::function<void(const std::function<void(LONG, LONG, LONG)>&)>& produce) {
  GdiRegion region;
  LONG row = 0;
  Spans spans;
  const auto flush = [&]() {
    std::sort(spans.begin(), spans.end());
    Spans merged;
    for (const auto& span : spans) {
      // Spans that touch merge as well as those that overlap: [2, 5) and [5, 8) become [2, 8).
      if (!merged.empty() && span.first <= merged.back().second) {
        merged.back().second = std::max(merged.back().second, span.second);
      } else {
        merged.push_back(span);
      }
    }
    for (const auto& [left, right] : merged) region.m_rects.push_back(RECTL{left, row, right, row + 1});
    spans.clear();
  };
  produce([&](LONG y, LONG x0, LONG x1) {
    if (x0 >= x1) return;
    if (!spans.empty() && y != row) flush();
    row = y;
    spans.emplace_back(x0, x1);
  });
  // No later span follows the last row to trigger its flush.
  if (!spans.empty()) flush();
  region.Coalesce();
  return region;
}

GdiRegion GdiRegion::Combine(const GdiRegion& a, const GdiRegion& b, int mode) {
  if (mode == RGN_COPY) return a;
  std::vector<LONG> rows;
  for (const RECTL& r : a.m_rects) rows.insert(rows.end(), {r.top, r.bottom});
  for (const RECTL& r : b.m_rects) rows.insert(rows.end(), {r.top, r.bottom});
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  GdiRegion out;
  // Rows between two separate rectangles form a band too, but no span covers it, so it adds
  // nothing.
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const LONG top = rows[i], bottom = rows[i + 1];
    const Spans spans = CombineSpans(SpansOf(a.m_rects, top, bottom), SpansOf(b.m_rects, top, bottom), mode);
    for (const auto& [left, right] : spans) out.m_rects.push_back(RECTL{left, top, right, bottom});
  }
  out.Coalesce();
  return out;
}

// Joins a band to the one above when they touch and have the same spans. Rectangles must already
// be grouped by top, in ascending order, with spans from left to right. Rows 4, 5 and 6 that each
// span [2, 8) end as one rectangle from 4 to 7.
void GdiRegion::Coalesce() {
  std::vector<RECTL> out;
  size_t previousBand = 0, previousCount = 0;
  size_t i = 0;
  while (i < m_rects.size()) {
    size_t j = i;
    while (j < m_rects.size() && m_rects[j].top == m_rects[i].top) ++j;
    const size_t count = j - i;
    // A previousCount of 0 means no band has been written yet, which keeps out[previousBand] from
    // being read while out is empty.
    bool joins = previousCount == count && count > 0 && out[previousBand].bottom == m_rects[i].top;
    for (size_t k = 0; joins && k < count; ++k) {
      joins = out[previousBand + k].left == m_rects[i + k].left && out[previousBand + k].right == m_rects[i + k].right;
    }
    if (joins) {
      // Only the bottoms move; previousBand stays, so a third matching band can join the same
      // rectangles.
      for (size_t k = 0; k < count; ++k) out[previousBand + k].bottom = m_rects[i + k].bottom;
    } else {
      previousBand = out.size();
      previousCount = count;
      out.insert(out.end(), m_rects.begin() + static_cast<std::ptrdiff_t>(i),
                 m_rects.begin() + static_cast<std::ptrdiff_t>(j));
    }
    i = j;
  }
  m_rects = std::move(out);
}

RECTL GdiRegion::Box() const {
  if (m_rects.empty()) return RECTL{0, 0, 0, 0};
  // Starts from a real rectangle, not from zeros, which would pull the origin into the box.
  RECTL box = m_rects.front();
  for (const RECTL& r : m_rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

int GdiRegion::Kind() const {
  if (m_rects.empty()) return NULLREGION;
  return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool GdiRegion::Contains(LONG x, LONG y) const {
  for (const RECTL& r : m_rects) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

// Moving all rectangles alike keeps their order and joins, so no coalescing is needed.
void GdiRegion::Offset(LONG dx, LONG dy) {
  for (RECTL& r : m_rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

// Comparing the lists in order is enough for regions built by Combine or FromSpans, because sorted
// bands, merged spans and coalescing give equal areas equal lists.
bool GdiRegion::operator==(const GdiRegion& other) const {
  if (m_rects.size() != other.m_rects.size()) return false;
  for (size_t i = 0; i < m_rects.size(); ++i) {
    const RECTL &a = m_rects[i], &b = other.m_rects[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
  }
  return true;
}
