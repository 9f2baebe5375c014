// A gradient fill drawn on a device-managed surface: each element of the mesh is rendered by the
// engine into a 24-bit bitmap (its colours) and a 1-bit mask (its area), band by band within a
// memory budget, and each band is blitted onto the target through the mask. The element's box is
// cut to the target and to the clip bounds first, so neither the sizes nor the blits reach past
// what can be drawn.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <vector>

class CGradientEmulation {
 public:
  using BlitFunction = PFN_DrvBitBlt;
  // The mask blit: source where the mask is 0, destination kept where it is 1.
  static constexpr ROP4 kMaskedCopy = 0xCCAA;

  // The budget is the memory the two band bitmaps may take together.
  CGradientEmulation(SURFOBJ* target, CLIPOBJ* pco, BlitFunction blit, ULONGLONG budgetBytes);

  // TRUE unless a band bitmap cannot be made or the mesh names a vertex that is not given.
  [[nodiscard]] BOOL Render(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                            ULONG mode);

  // Row sizes of w pixels: 24 bits padded to 4 bytes, and 1 bit with one spare 4-byte word.
  static ULONGLONG RowBytes24(ULONGLONG width);
  static ULONGLONG RowBytes1(ULONGLONG width);
  // Rows of one band: the budget over both rows, at least 1 and at most height.
  static LONG BandHeight(ULONGLONG budgetBytes, ULONGLONG rowBytes24, ULONGLONG rowBytes1, LONG height);
  // 15 percent of the machine's physical memory.
  static ULONGLONG DefaultBudget();

 private:
  // The element's box (right and bottom inclusive) cut to what can be drawn; false when empty.
  bool DrawableBox(RECTL* box) const;
  [[nodiscard]] BOOL RenderElement(const ULONG* indexes, ULONG indexCount, ULONG mode);
  [[nodiscard]] BOOL RenderBands(const RECTL& box, const ULONG* indexes, ULONG indexCount, ULONG mode);

  SURFOBJ* m_target;
  CLIPOBJ* m_pco;
  BlitFunction m_blit;
  ULONGLONG m_budget;
  std::vector<TRIVERTEX> m_vertices;
};
