// Test support: one drawing a printer makes from QX-GL/2 vectors (a filled area, a stroked line, a
// filled rectangle), in the page's own frame, and how it lays ink on a page of device pixels.
//
// Coordinates are plotter units (1016 an inch) from the top left corner of the page, x across and y
// down, as the raster is laid. Pixel placement decides which pixels an outline covers: laid on
// the grid's intersections, a pixel is covered when its centre lies inside the outline (an edge
// through a centre counts on the left and top only); centred on the grid, every coordinate names a
// pixel's centre, so the outline is moved by half a pixel and a rectangle covers both corner
// pixels and everything between them.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

namespace streamread {

constexpr double kPlotterUnitsPerInch = 1016;

struct PlotPoint {
  double x = 0;
  double y = 0;
};

struct PlotRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct VectorDrawing {
  size_t offset = 0;                             // where in the page's bytes it was drawn
  std::vector<std::vector<PlotPoint>> outlines;  // each closed
  bool winding = false;                          // non-zero winding fills, else alternate (even-odd)
  std::optional<PlotRect> rectangle;             // instead of outlines: a rectangle from corner to corner
  bool gridCentred = true;                       // pixel placement
  DWORD colour = 0;                              // 0xRRGGBB
  LONG logicalOperation = 0xF0;                  // the ROP3 of the merge control, the colour as pattern
  std::optional<PlotRect> window;                // the input window the drawing is clipped to
  bool windowGridCentred = true;                 // the pixel placement the window was set in
};

// A page of device pixels being laid: its size, what one of its pixels holds, laying a colour there;
// and, when given, laying one colour on `count` pixels of a row from (x, y) at once, as `lay` on each
// would (a raster row is mostly runs of one colour, laid a run at a time).
struct PageSurface {
  LONG width = 0;
  LONG height = 0;
  std::function<DWORD(LONG x, LONG y)> pixel;
  std::function<void(LONG x, LONG y, DWORD colour)> lay;
  std::function<void(LONG x, LONG y, LONG count, DWORD colour)> layRun;
};

// The colour a raster operation leaves on a page pixel from the pattern (the pen's colour); the
// drawings never depend on a source, which is taken as the pattern.
DWORD ApplyLogicalOperation(LONG rop3, DWORD pattern, DWORD page);

// Lays the drawing at dpi device pixels an inch, inside the page and its window; colours keep the
// bits of the mask only.
void LayVectorDrawing(const VectorDrawing& drawing, long dpi, DWORD colourBits, const PageSurface& page);

}  // namespace streamread
