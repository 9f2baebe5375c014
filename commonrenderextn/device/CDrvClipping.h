// The clip state of a virtual device: clip bounds and, for a complex region, the engine's clip
// object, handed out as batches of rectangles cut to the bounds. Rasters turned by 90 degrees ask
// for the region as columns (right to left, each top to bottom), so they can be sent column by
// column. Derived clippings (masks, rasterised lines) supply their own rectangles through StartEnum
// and EnumRects.
#pragma once

#include <windows.h>

#include <vector>

struct _CLIPOBJ;

// A batch of rectangles: the layout the engine's clip enumeration fills.
struct _TClipRects {
  ULONG c;
  RECTL arcl[32];
};
static_assert(sizeof(_TClipRects) == 516);

class CDrvClipping {
 public:
  static constexpr ULONG kBatchSize = 32;

  CDrvClipping();
  explicit CDrvClipping(const RECTL& bounds);
  CDrvClipping(const CDrvClipping&) = delete;
  CDrvClipping& operator=(const CDrvClipping&) = delete;

  // TRUE when a complex region is held.
  [[nodiscard]] virtual BOOL HasClipObject() const;
  virtual ~CDrvClipping();
  // Restarts the region's enumeration.
  virtual ULONG StartEnum();
  // Folds a rectangular clip object into the bounds; TRUE only for a complex region.
  [[nodiscard]] virtual BOOL IntersectClipObject(_CLIPOBJ* pco);
  // Fills the enumeration buffer with the next batch; TRUE while more batches follow.
  [[nodiscard]] virtual BOOL EnumRects();

  // Sets the bounds and the clip object (null for none); nothing without bounds.
  void SetClipping(const RECTL* bounds, _CLIPOBJ* pco);
  // Restarts the hand-out (rebuilding the column list when columns are asked for). TRUE.
  BOOL BeginEnum();
  // The next non-empty batch, every rectangle cut to the bounds; null when there are no more.
  const _TClipRects* NextBatch();

  void SetColumnOrder(BOOL columns) { m_bColumnOrder = columns; }
  [[nodiscard]] BOOL GetColumnOrder() const { return m_bColumnOrder; }
  const RECTL& GetBounds() const { return m_rclBounds; }
  const RECTL& GetSavedBounds() const { return m_rclSaved; }
  _CLIPOBJ* GetClipObject() const { return m_pco; }

 protected:
  // Rebuilds the region as columns; FALSE when the rectangles do not come top to bottom.
  [[nodiscard]] BOOL BuildColumnList();
  // Next batch of the column list into the enumeration buffer; TRUE while more follow.
  [[nodiscard]] BOOL NextColumnBatch();
  // Cuts the buffer's rectangles to the bounds and drops the empty ones.
  void CutBatchToBounds();

  _TClipRects m_enum;
  RECTL m_rclSaved;
  RECTL m_rclBounds;
  BOOL m_bColumnOrder;
  _CLIPOBJ* m_pco;
  BOOL m_bFinished;
  std::vector<RECTL> m_columns;  // the column list
  size_t m_nNextColumn;
  BOOL m_bColumnsInUse;
};
