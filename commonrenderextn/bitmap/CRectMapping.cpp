/*
 * Moves rectangles between two spaces, by a plain shift when the extents agree and by scaling each
 * edge otherwise. An edge is made relative to its origin, multiplied by the other extent, divided
 * by its own and placed at the new origin; the three edge functions differ only in how they round.
 */
#include "commonrenderextn/bitmap/CRectMapping.h"

#include <algorithm>

namespace {

// Integer division drops the fraction, so a negative inexact quotient needs 1 taken off: -7 / 2 is
// -3 and becomes -4. Edges left of or above the origin depend on this.
LONGLONG FloorDivWide(LONGLONG a, LONGLONG b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// (v - from) x to / from-extent, rounded to nearest, + to-origin.
LONG ToNearest(LONG v, LONG fromOrigin, LONG fromExtent, LONG toOrigin, LONG toExtent) {
  return static_cast<LONG>(FloorDivWide(LONGLONG{v - fromOrigin} * toExtent + fromExtent / 2, fromExtent) + toOrigin);
}

LONG Down(LONG v, LONG fromOrigin, LONG fromExtent, LONG toOrigin, LONG toExtent) {
  return static_cast<LONG>(FloorDivWide(LONGLONG{v - fromOrigin} * toExtent, fromExtent) + toOrigin);
}

LONG Up(LONG v, LONG fromOrigin, LONG fromExtent, LONG toOrigin, LONG toExtent) {
  return static_cast<LONG>(FloorDivWide(LONGLONG{v - fromOrigin} * toExtent + fromExtent - 1, fromExtent) + toOrigin);
}

void Move(RECTL* r, LONG dx, LONG dy) { *r = RECTL{r->left + dx, r->top + dy, r->right + dx, r->bottom + dy}; }

}  // namespace

// The extents serve as divisors, so they are kept at 1 or more.
CRectMapping::CRectMapping(const RECTL& source, const RECTL& destination)
    : m_sourceOrigin{source.left, source.top},
      m_destOrigin{destination.left, destination.top},
      m_sourceExtent{std::max<LONG>(1, source.right - source.left), std::max<LONG>(1, source.bottom - source.top)},
      m_destExtent{std::max<LONG>(1, destination.right - destination.left),
                   std::max<LONG>(1, destination.bottom - destination.top)} {
  m_bScaled = m_sourceExtent.cx != m_destExtent.cx || m_sourceExtent.cy != m_destExtent.cy;
}

namespace {

// Every edge of r moved from one space into the other; the left and top edges through leading,
// the right and bottom edges through trailing.
template <class Edge>
void MapEdges(RECTL* r, POINTL from, SIZEL fromExtent, POINTL to, SIZEL toExtent, Edge leading, Edge trailing) {
  *r = RECTL{leading(r->left, from.x, fromExtent.cx, to.x, toExtent.cx),
             leading(r->top, from.y, fromExtent.cy, to.y, toExtent.cy),
             trailing(r->right, from.x, fromExtent.cx, to.x, toExtent.cx),
             trailing(r->bottom, from.y, fromExtent.cy, to.y, toExtent.cy)};
}

}  // namespace

void CRectMapping::SourceToDestination(RECTL* r) const {
  if (!m_bScaled) {
    Move(r, m_destOrigin.x - m_sourceOrigin.x, m_destOrigin.y - m_sourceOrigin.y);
    return;
  }
  // Rectangles that share an edge still share it afterwards, but thin ones can become empty: from
  // extent 10 to 3, edges 2 and 4 both give 1.
  MapEdges(r, m_sourceOrigin, m_sourceExtent, m_destOrigin, m_destExtent, ToNearest, ToNearest);
}

void CRectMapping::DestinationToSource(RECTL* r) const {
  if (!m_bScaled) {
    Move(r, m_sourceOrigin.x - m_destOrigin.x, m_sourceOrigin.y - m_destOrigin.y);
    return;
  }
  // Rounding outwards covers every source pixel that is touched: from extent 10 to 3, 4 to 5
  // becomes 1 to 2, as 1.2 goes down and 1.5 goes up.
  MapEdges(r, m_destOrigin, m_destExtent, m_sourceOrigin, m_sourceExtent, Down, Up);
}
