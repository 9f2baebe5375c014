#include "commonrenderextn/device/CDrvClipping.h"

#include <winddi.h>

#include <algorithm>
#include <new>

#include "commonrenderextn/device/IntersectRectl.h"

CDrvClipping::CDrvClipping()
    : m_enum{},
      m_rclSaved{},
      m_rclBounds{},
      m_bColumnOrder(FALSE),
      m_pco(nullptr),
      m_bFinished(TRUE),
      m_nNextColumn(0),
      m_bColumnsInUse(FALSE) {}

CDrvClipping::CDrvClipping(const RECTL& bounds) : CDrvClipping() { SetClipping(&bounds, nullptr); }

CDrvClipping::~CDrvClipping() = default;

BOOL CDrvClipping::HasClipObject() const { return m_pco != nullptr; }

ULONG CDrvClipping::StartEnum() { return CLIPOBJ_cEnumStart(m_pco, FALSE, CT_RECTANGLES, CD_RIGHTDOWN, 0); }

BOOL CDrvClipping::IntersectClipObject(_CLIPOBJ* pco) {
  if (!pco || pco->iDComplexity == DC_TRIVIAL) return FALSE;
  if (pco->iDComplexity == DC_RECT) {
    IntersectRectl(&m_rclBounds, &pco->rclBounds);
    return FALSE;
  }
  return TRUE;
}

BOOL CDrvClipping::EnumRects() { return CLIPOBJ_bEnum(m_pco, sizeof(m_enum), reinterpret_cast<ULONG*>(&m_enum)); }

void CDrvClipping::SetClipping(const RECTL* bounds, _CLIPOBJ* pco) {
  if (!bounds) return;
  m_rclBounds = *bounds;
  const BOOL complex = IntersectClipObject(pco);
  m_bFinished = TRUE;
  m_rclSaved = m_rclBounds;
  m_bColumnOrder = FALSE;
  m_bColumnsInUse = FALSE;
  m_pco = complex ? pco : nullptr;
}

BOOL CDrvClipping::BeginEnum() {
  m_bFinished = FALSE;
  m_bColumnsInUse = FALSE;
  m_nNextColumn = 0;
  if (m_bColumnOrder && HasClipObject()) {
    m_bColumnsInUse = BuildColumnList();
    if (!m_bColumnsInUse) m_bColumnOrder = FALSE;
  }
  if (!m_bColumnsInUse && HasClipObject()) StartEnum();
  return TRUE;
}

void CDrvClipping::CutBatchToBounds() {
  ULONG kept = 0;
  for (ULONG i = 0; i < m_enum.c && i < kBatchSize; ++i) {
    RECTL r = m_enum.arcl[i];
    if (IntersectRectl(&r, &m_rclBounds)) m_enum.arcl[kept++] = r;
  }
  m_enum.c = kept;
}

BOOL CDrvClipping::NextColumnBatch() {
  const size_t count = std::min<size_t>(kBatchSize, m_columns.size() - m_nNextColumn);
  std::copy_n(m_columns.begin() + static_cast<std::ptrdiff_t>(m_nNextColumn), count, m_enum.arcl);
  m_enum.c = static_cast<ULONG>(count);
  m_nNextColumn += count;
  return m_nNextColumn < m_columns.size();
}

const _TClipRects* CDrvClipping::NextBatch() {
  if (m_bFinished) return nullptr;
  if (!HasClipObject()) {
    m_bFinished = TRUE;
    if (IsRectlEmpty(m_rclBounds)) return nullptr;
    m_enum.c = 1;
    m_enum.arcl[0] = m_rclBounds;
    return &m_enum;
  }
  for (;;) {
    const BOOL more = m_bColumnsInUse ? NextColumnBatch() : EnumRects();
    if (!more) m_bFinished = TRUE;
    CutBatchToBounds();
    if (m_enum.c > 0) return &m_enum;
    if (m_bFinished) return nullptr;
  }
}

// The region is cut into columns at every rectangle edge inside the bounds; the columns run from
// right to left and each holds the region's parts inside it from top to bottom, parts that touch
// vertically merged into one. Each column starts with an empty entry at the top of the bounds
// (dropped when handed out). The rectangles arrive top to bottom, so a column only ever grows at
// its end: every rectangle costs a binary search and one step per column it covers, never a move
// of the entries behind it, which keeps pages with thousands of clip rectangles linear.
BOOL CDrvClipping::BuildColumnList() {
  m_columns.clear();
  try {
    std::vector<RECTL> rects;
    std::vector<LONG> edges{m_rclBounds.left, m_rclBounds.right};
    StartEnum();
    BOOL more;
    do {
      more = EnumRects();
      for (ULONG i = 0; i < m_enum.c && i < kBatchSize; ++i) {
        RECTL r = m_enum.arcl[i];
        if (!IntersectRectl(&r, &m_rclBounds)) continue;
        rects.push_back(r);
        edges.push_back(r.left);
        edges.push_back(r.right);
      }
    } while (more);

    // Column k spans [edges[k + 1], edges[k]): decreasing x.
    std::sort(edges.begin(), edges.end(), std::greater<LONG>());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const size_t columnCount = edges.size() > 1 ? edges.size() - 1 : 0;
    const auto columnStartingAt = [&edges](LONG right) {
      return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), right, std::greater<LONG>()) -
                                 edges.begin());
    };

    // Entries are appended in the order they arise, each tagged with its column; the last entry
    // of every column is tracked so that it can be extended.
    struct Entry {
      size_t column;
      RECTL rect;
    };
    std::vector<Entry> entries;
    std::vector<size_t> lastEntry(columnCount);
    entries.reserve(columnCount + rects.size());
    for (size_t k = 0; k < columnCount; ++k) {
      lastEntry[k] = entries.size();
      entries.push_back({k, RECTL{edges[k + 1], m_rclBounds.top, edges[k], m_rclBounds.top}});
    }
    for (const RECTL& r : rects) {
      for (size_t k = columnStartingAt(r.right); k < columnCount && edges[k + 1] >= r.left; ++k) {
        RECTL& last = entries[lastEntry[k]].rect;
        if (last.bottom > r.bottom) return FALSE;
        if (last.bottom == r.top) {
          last.bottom = r.bottom;
        } else {
          lastEntry[k] = entries.size();
          entries.push_back({k, RECTL{edges[k + 1], r.top, edges[k], r.bottom}});
        }
      }
    }

    // Grouped by column, each column's entries in their order.
    std::vector<size_t> firstOfColumn(columnCount + 1, 0);
    for (const Entry& e : entries) ++firstOfColumn[e.column + 1];
    for (size_t k = 0; k < columnCount; ++k) firstOfColumn[k + 1] += firstOfColumn[k];
    m_columns.resize(entries.size());
    for (const Entry& e : entries) m_columns[firstOfColumn[e.column]++] = e.rect;
  } catch (const std::bad_alloc&) {
    m_columns.clear();
    return FALSE;
  }
  return TRUE;
}
