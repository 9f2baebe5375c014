// Test support: what a plotter draws from QX-GL/2 commands, as drawings in the page's frame (see
// VectorDrawing.h), so that a page printed as vectors can be pictured.
//
// The plotter keeps the state a printer keeps from one command to the next, for the whole job:
// - the page: "PS<length>,<width>" in plotter units (1016 an inch), the length along the paper's
//   path; unrotated, the plotter's x axis runs along the longer side of the page (with the paper's
//   path, or across it turned a quarter clockwise when the page is wider than long) and its y axis
//   a quarter counter-clockwise from it; "RO<angle>" turns the axes counter-clockwise by 90, 180
//   or 270 degrees about the page, so that the page again lies where both coordinates are positive;
// - the scaling: the points P1 and P2 ("IP" in plotter units, "IR" in percent of the page, P2
//   kept at its distance from P1 when only P1 is given) and "SC<xmin>,<xmax>,<ymin>,<ymax>", which
//   makes user units of the plotter's: the user point (xmin, ymin) lands on P1, (xmax, ymax) on P2;
//   "SC" alone turns scaling off;
// - the input window "IW" (two corners in user units) that every drawing is clipped to;
// - pens: "SP", "PC<pen>,<r>,<g>,<b>" (0 to 255), "PW<mm>,<pen>" in millimetres ("WU0"); pen 0
//   is white, the others black and 0.35 mm wide until told;
// - pixel placement ("PP0" grid centred, "PP1" on the grid's intersections) and the raster
//   operation of the merge control "MC1,<rop3>";
// - the pen's position and, in polygon mode ("PM0" on, "PM1" closes a figure, "PM2" off and back
//   to the polygon's first point), the polygon buffer that "FP<rule>" fills (0 alternate,
//   1 non-zero winding) and "EP" strokes.
// - the line type: "UL<type>,<dash>,<gap>,<dash>..." defines a pattern of dashes and gaps, each
//   the share of the pattern its number is of their sum ("UL<type>" alone forgets it);
//   "LT<type>,<length>,1" draws lines in that pattern, repeated every length millimetres; "LT"
//   alone draws them solid.
// Drawing commands: "PE" encoded polylines (below), "PD" with Bezier curves "BR" (relative to the
// curve's start) and "BZ" (absolute), three points a curve, and "RR<dx>,<dy>", a filled rectangle
// from the pen's position. Fill patterns and screening are not pictured: fills are in the pen's
// colour. A line is the pen-down points from a move (or an edged polygon's figure, from its first
// point around back to it); its line type starts at its first point and runs on along it, through
// its corners, and each dash is drawn as a line of its own. A line's ends reach half the pen's
// width past its points, except butt ends ("LA1,1"), which stop at them (centred on the grid, where
// each point names a pixel, they cover that pixel, as a rectangle covers its corner pixels), and
// round ends ("LA1,4"), a disc about each. Segments meet as "LA2" joins them (2 mitered up to the
// "LA3" limit, 4 round, 5 beveled); any other join leaves them unjoined. A side of no length
// joins nothing.
//
// "PE": flags and numbers up to ";". A number is base 64, least significant digit first: bytes 63
// to 126 are digits (the byte less 63) followed by more, a byte of 191 to 254 the last digit (the
// byte less 191); the number n stands for n / 2 when even, -(n - 1) / 2 when odd. Two numbers make
// a point, relative to the pen's position unless the flag "=" comes before it; the flag "<" makes
// the next point a move with the pen up, any other point draws. ":" selects the pen of the next
// number.
// "9" starts rectangle mode: four numbers make a filled rectangle, its corner (a point as above,
// where the pen then stands) and its width and height; "<" ends it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VectorDrawing.h"

namespace streamread {

class QxglPlotter {
 public:
  // One command: its mnemonic (upper case) and its numbers.
  void Command(const std::string& mnemonic, const std::vector<double>& numbers);
  // The bytes of an encoded polyline between "PE" and its ";".
  void EncodedPolyline(const std::string& body);

  // Where the pen stands on the page, in the page's frame (VectorDrawing.h); none before the page
  // is known.
  std::optional<PlotPoint> PenOnPage() const;
  // The pen taken, up, to a point of the page's frame: where the raster language left its cursor
  // when the printer comes back to QX-GL/2 with ESC"%1B".
  void PlacePenOnPage(PlotPoint onPage);
  // The language is left: a line being drawn is drawn.
  void LeaveLanguage() { EndStroke(); }

  // The drawings made since the last call, their offsets not set.
  std::vector<VectorDrawing> TakeDrawings();
  // What the plotter could not read since the last call.
  std::vector<std::string> TakeFaults();

 private:
  struct Pen {
    DWORD colour = 0;
    double widthMm = 0.35;
  };

  void Fault(const std::string& what) { faults.push_back(what); }
  bool PageKnown();

  // The page's extent along the plotter's axes as they are turned now.
  PlotPoint Extent() const;
  // A point of the plotter's turned axes in the page's frame.
  PlotPoint OnPage(PlotPoint plotter) const;
  // The point of the plotter's turned axes at a point of the page's frame.
  PlotPoint FromPage(PlotPoint onPage) const;
  // Plotter units of the turned axes from user units, absolute or as a distance.
  PlotPoint FromUser(PlotPoint user) const;
  PlotPoint DistanceFromUser(PlotPoint user) const;
  void DefaultScalingPoints();

  void SetPage(const std::vector<double>& numbers);
  void SetRotation(const std::vector<double>& numbers);
  void SetScalingPoints(const std::vector<double>& numbers, bool percent);
  void SetScale(const std::vector<double>& numbers);
  void SetWindow(const std::vector<double>& numbers);
  void SetPenColour(const std::vector<double>& numbers);
  void SetPenWidth(const std::vector<double>& numbers);
  void SetLineAttributes(const std::vector<double>& numbers);
  void SetPolygonMode(const std::vector<double>& numbers);
  void Curves(const std::vector<double>& numbers, bool relative);

  // The pen goes to a point of the turned axes, drawing or not.
  void MoveTo(PlotPoint to);
  void DrawTo(PlotPoint to);
  void EndFigure();
  void EndStroke();
  void FillRectangle(PlotPoint corner, PlotPoint far);

  VectorDrawing Drawing() const;
  void SetUserLineType(const std::vector<double>& numbers);
  void SetLineType(const std::vector<double>& numbers);
  // A line drawn in the line type: solid, or its dashes each a line of its own.
  void StrokeLine(const std::vector<PlotPoint>& points, bool closed);
  void StrokeOutline(const std::vector<PlotPoint>& points, bool closed);
  // The join's piece at AT between a segment from BEFORE and one to AFTER, for a pen HALF wide.
  std::vector<PlotPoint> JoinOutline(PlotPoint before, PlotPoint at, PlotPoint after, double half) const;
  const Pen& CurrentPen();

  std::optional<PlotPoint> page;  // length, width
  int rotation = 0;
  PlotPoint p1;
  PlotPoint p2;
  std::optional<PlotRect> scale;  // xmin, ymin as left, top; xmax, ymax as right, bottom
  std::optional<PlotRect> window;
  bool windowGridCentred = true;
  std::map<long, Pen> pens;
  long pen = 1;
  bool gridCentred = true;
  long cap = 0;           // LA1: 1 butt, 4 round; anything else reaches half the pen past the points
  long join = 0;          // LA2: 2 mitered, 4 round, 5 beveled; anything else joins nothing
  double miterLimit = 5;  // LA3: the longest miter, in pen widths
  LONG logicalOperation = 252;
  std::map<long, std::vector<double>> userLineTypes;  // UL: the dashes and gaps of each type
  long lineType = 0;                                  // LT: 0 solid
  double patternLength = 0;                           // LT: the pattern's length, plotter units
  bool penDown = false;
  PlotPoint position;

  bool polygonMode = false;
  std::vector<std::vector<PlotPoint>> polygon;  // figures, in the turned axes
  PlotPoint polygonStart;
  bool figureOpen = false;

  std::vector<PlotPoint> stroke;  // the polyline being drawn, in the turned axes

  std::vector<VectorDrawing> drawings;
  std::vector<std::string> faults;
};

}  // namespace streamread
