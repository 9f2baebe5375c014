/*
 * Draws the rectangles or triangles of a gradient mesh through a blit function supplied by the
 * caller. Render copies the vertices into m_vertices and takes the elements in order;
 * RenderElement checks their indexes and finds the box, DrawableBox cuts it, and RenderBands draws
 * what is left. Each band is filled twice, first in black to obtain the mask and then in colour,
 * before it is blitted. The first element that fails ends the run, and elements before it stay
 * drawn.
 */
#include "commonrenderextn/hooks/CGradientEmulation.h"

#include <wingdi.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/diagnostics/ZLog.h"

namespace {

constexpr WCHAR kWhere[] = u"CGradientEmulation::Render";

// An engine bitmap over a buffer of its own, locked, deleted with it.
class BandBitmap {
 public:
  // The row size given here is also the bitmap's pitch, so it must suit both width and format. A
  // 24-bit band of 6 by 4 pixels has 20-byte rows and an 80-byte buffer. On failure Get() returns
  // null, which the caller has to check.
  BandBitmap(LONG width, LONG height, ULONG format, ULONGLONG rowBytes, HDEV hdev)
      : m_bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(height)) {
    m_hbm = EngCreateBitmap(SIZEL{width, height}, static_cast<LONG>(rowBytes), format, BMF_TOPDOWN | BMF_DONTCACHE,
                            m_bits.data());
    if (!m_hbm) return;
    EngAssociateSurface(reinterpret_cast<HSURF>(m_hbm), hdev, 0);
    m_pso = EngLockSurface(reinterpret_cast<HSURF>(m_hbm));
    if (m_pso) {
      // The same surface is refilled for every band. A zero iUniq and BMF_DONTCACHE tell drivers
      // not to cache it, as a cached copy would show an earlier band's pixels.
      m_pso->iUniq = 0;
      m_pso->fjBitmap |= BMF_DONTCACHE;
    }
  }
  ~BandBitmap() {
    // The lock has to go before the surface is deleted. The buffer is a member, so it is freed
    // only after this body and outlives the bitmap that points into it.
    if (m_pso) EngUnlockSurface(m_pso);
    if (m_hbm) EngDeleteSurface(reinterpret_cast<HSURF>(m_hbm));
  }
  BandBitmap(const BandBitmap&) = delete;
  BandBitmap& operator=(const BandBitmap&) = delete;

  SURFOBJ* Get() const { return m_pso; }
  // All bits set means white in the 24-bit bitmap and 1, destination kept, in the mask.
  void FillWhite() { std::fill(m_bits.begin(), m_bits.end(), 0xFF); }

 private:
  std::vector<BYTE> m_bits;
  HBITMAP m_hbm = nullptr;
  SURFOBJ* m_pso = nullptr;
};

struct ClipDeleter {
  void operator()(CLIPOBJ* pco) const { EngDeleteClip(pco); }
};

}  // namespace

// Keeps the pointers without owning them, so the target and the clip must outlive every Render
// call.
CGradientEmulation::CGradientEmulation(SURFOBJ* target, CLIPOBJ* pco, BlitFunction blit, ULONGLONG budgetBytes)
    : m_target(target), m_pco(pco), m_blit(blit), m_budget(budgetBytes) {}

// Whole 32-bit words plus one more for a remainder. Width 5 is 120 bits, 3 words and 24 bits over,
// so 16 bytes; width 4 is exactly 96 bits, so 12.
ULONGLONG CGradientEmulation::RowBytes24(ULONGLONG width) {
  const ULONGLONG bits = 24 * width;
  return 4 * (bits / 32) + (bits % 32 ? 4 : 0);
}

// Width 31 gives 4 bytes and width 32 gives 8, so a multiple of 32 gets a word more than it needs.
ULONGLONG CGradientEmulation::RowBytes1(ULONGLONG width) { return 4 * (width / 32) + 4; }

// With 12 and 4 bytes a row, a budget of 1000 pays for 62 rows, which a height of 10 cuts to 10.
// The inner max keeps the upper bound at 1 or more, as clamp requires.
LONG CGradientEmulation::BandHeight(ULONGLONG budgetBytes, ULONGLONG rowBytes24, ULONGLONG rowBytes1, LONG height) {
  const ULONGLONG perRow = rowBytes24 + rowBytes1;
  const ULONGLONG rows = perRow ? budgetBytes / perRow : 0;
  // An element wider than the budget is still drawn, one row at a time.
  return static_cast<LONG>(std::clamp<ULONGLONG>(rows, 1, static_cast<ULONGLONG>(std::max<LONG>(height, 1))));
}

ULONGLONG CGradientEmulation::DefaultBudget() {
  MEMORYSTATUS status{};
  status.dwLength = sizeof(status);
  GlobalMemoryStatus(&status);
  // Widened before the multiplication, which could overflow a 32-bit size.
  return static_cast<ULONGLONG>(status.dwTotalPhys) * 15 / 100;
}

bool CGradientEmulation::DrawableBox(RECTL* box) const {
  RECTL limit{0, 0, m_target->sizlBitmap.cx - 1, m_target->sizlBitmap.cy - 1};
  // The clip's right and bottom are exclusive and the box's are inclusive, hence the - 1: a clip
  // of (5,22,9,25) allows columns 5 to 8 and rows 22 to 24. Only the bounds count here; the exact
  // shape is left to the blit.
  if (m_pco && m_pco->iDComplexity != DC_TRIVIAL) {
    limit.left = std::max(limit.left, m_pco->rclBounds.left);
    limit.top = std::max(limit.top, m_pco->rclBounds.top);
    limit.right = std::min(limit.right, m_pco->rclBounds.right - 1);
    limit.bottom = std::min(limit.bottom, m_pco->rclBounds.bottom - 1);
  }
  box->left = std::max(box->left, limit.left);
  box->top = std::max(box->top, limit.top);
  box->right = std::min(box->right, limit.right);
  box->bottom = std::min(box->bottom, limit.bottom);
  return box->left <= box->right && box->top <= box->bottom;
}

BOOL CGradientEmulation::Render(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                                ULONG mode) {
  if (!m_target || !vertices || !mesh || !m_blit) return FALSE;
  m_vertices.assign(vertices, vertices + vertexCount);
  for (ULONG element = 0; element < meshCount; ++element) {
    ULONG indexes[3];
    ULONG count;
    // Any mode other than GRADIENT_FILL_TRIANGLE is read as a mesh of rectangles, so mesh must
    // hold the type that matches mode.
    if (mode == GRADIENT_FILL_TRIANGLE) {
      const auto* triangle = static_cast<const GRADIENT_TRIANGLE*>(mesh) + element;
      indexes[0] = triangle->Vertex1;
      indexes[1] = triangle->Vertex2;
      indexes[2] = triangle->Vertex3;
      count = 3;
    } else {
      const auto* rectangle = static_cast<const GRADIENT_RECT*>(mesh) + element;
      indexes[0] = rectangle->UpperLeft;
      indexes[1] = rectangle->LowerRight;
      count = 2;
    }
    if (!RenderElement(indexes, count, mode)) return FALSE;
  }
  return TRUE;
}

BOOL CGradientEmulation::RenderElement(const ULONG* indexes, ULONG indexCount, ULONG mode) {
  // All indexes are checked before the first one is used to read m_vertices.
  for (ULONG i = 0; i < indexCount; ++i) {
    if (indexes[i] >= m_vertices.size()) {
      ZLogMessage(LogLevel::Error, kWhere, __LINE__, u"Vertex %lu of %lu is not given", indexes[i],
                  static_cast<ULONG>(m_vertices.size()));
      return FALSE;
    }
  }
  // Starts as a single point and grows with each vertex, so their order does not matter. Vertices
  // (14,5), (9,1) and (1,8) give (1,1,14,8), all edges inclusive.
  RECTL box{m_vertices[indexes[0]].x, m_vertices[indexes[0]].y, m_vertices[indexes[0]].x, m_vertices[indexes[0]].y};
  for (ULONG i = 1; i < indexCount; ++i) {
    const TRIVERTEX& v = m_vertices[indexes[i]];
    box.left = std::min(box.left, v.x);
    box.top = std::min(box.top, v.y);
    box.right = std::max(box.right, v.x);
    box.bottom = std::max(box.bottom, v.y);
  }
  // Nothing visible counts as success, so Render moves on to the next element.
  if (!DrawableBox(&box)) return TRUE;
  return RenderBands(box, indexes, indexCount, mode);
}

BOOL CGradientEmulation::RenderBands(const RECTL& box, const ULONG* indexes, ULONG indexCount, ULONG mode) {
  // The box must already be cut by DrawableBox. That keeps this difference within the surface,
  // even for vertices billions of pixels apart.
  const LONG width = box.right - box.left + 1;
  const LONG height = box.bottom - box.top + 1;
  const ULONGLONG rowBytes24 = RowBytes24(static_cast<ULONGLONG>(width));
  const ULONGLONG rowBytes1 = RowBytes1(static_cast<ULONGLONG>(width));
  const LONG bandHeight = BandHeight(m_budget, rowBytes24, rowBytes1, height);
  BandBitmap colours(width, bandHeight, BMF_24BPP, rowBytes24, m_target->hdev);
  BandBitmap mask(width, bandHeight, BMF_1BPP, rowBytes1, m_target->hdev);
  if (!colours.Get() || !mask.Get()) {
    ZLogMessage(LogLevel::Error, kWhere, __LINE__, u"Can't create the band bitmaps %ld x %ld", width, bandHeight);
    return FALSE;
  }
  std::unique_ptr<CLIPOBJ, ClipDeleter> bandClip(EngCreateClip());
  if (!bandClip) return FALSE;
  bandClip->iDComplexity = DC_RECT;
  bandClip->iFComplexity = FC_RECT;
  bandClip->rclBounds = RECTL{0, 0, width, bandHeight};

  // The element with its vertices renumbered into the copy.
  std::vector<TRIVERTEX> moved(indexCount);
  GRADIENT_TRIANGLE triangle{0, 1, 2};
  GRADIENT_RECT rectangle{0, 1};
  void* element = mode == GRADIENT_FILL_TRIANGLE ? static_cast<void*>(&triangle) : static_cast<void*>(&rectangle);
  for (LONG top = 0; top < height; top += bandHeight) {
    for (ULONG i = 0; i < indexCount; ++i) {
      // Taken afresh from m_vertices for each band and only shifted, never cut, so the colours run
      // on evenly from band to band.
      moved[i] = m_vertices[indexes[i]];
      moved[i].x -= box.left;
      moved[i].y -= box.top + top;
    }
    // The whole box as seen from this band: at top 4 of 10 rows it runs from -4 to 5. The clip
    // confines the drawing to the bitmap.
    RECTL extents{0, -top, width - 1, height - 1 - top};

    // The element's area: drawn black on white, then taken into the mask as 0 on 1.
    std::vector<TRIVERTEX> black = moved;
    for (TRIVERTEX& v : black) v.Red = v.Green = v.Blue = v.Alpha = 0;
    colours.FillWhite();
    EngGradientFill(colours.Get(), bandClip.get(), nullptr, black.data(), indexCount, element, 1, &extents, nullptr,
                    mode);
    mask.FillWhite();
    RECTL whole{0, 0, width, bandHeight};
    POINTL origin{0, 0};
    EngCopyBits(mask.Get(), colours.Get(), nullptr, nullptr, &whole, &origin);

    // The bitmap may be reused only now that the mask has been taken from it.
    colours.FillWhite();
    EngGradientFill(colours.Get(), bandClip.get(), nullptr, moved.data(), indexCount, element, 1, &extents, nullptr,
                    mode);

    // Never past the element's last row, whatever the last band's bitmap holds below it.
    RECTL destination{box.left, box.top + top, box.left + width, box.top + std::min(top + bandHeight, height)};
    POINTL sourcePoint{0, 0};
    POINTL maskPoint{0, 0};
    m_blit(m_target, colours.Get(), mask.Get(), m_pco, nullptr, &destination, &sourcePoint, &maskPoint, nullptr,
           nullptr, kMaskedCopy);
  }
  return TRUE;
}
