// The device-independent page model of a print job: what an application hands the platform when it
// prints, read once from the job's file and played onto a driver's surface for each band.
//
// Units: page coordinates are points (1/72 inch) as doubles, origin at the top left corner of the
// page, x to the right and y downwards (the way a device's pixels run).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace standin {

struct PagePoint {
  double x = 0;
  double y = 0;
  bool operator==(const PagePoint&) const = default;
};

// MoveTo and LineTo take one point of the path's points, BezierTo three (two control points and the
// end point), Close none.
enum class PathVerb : std::uint8_t { MoveTo, LineTo, BezierTo, Close };

struct PagePath {
  std::vector<PathVerb> verbs;
  std::vector<PagePoint> points;

  void MoveTo(PagePoint p);
  void LineTo(PagePoint p);
  void BezierTo(PagePoint c1, PagePoint c2, PagePoint end);
  void Close();
  // An axis-aligned rectangle as a closed figure (corners clockwise on the page).
  void Rectangle(double x, double y, double width, double height);
  bool Empty() const { return verbs.empty(); }
  bool operator==(const PagePath&) const = default;
};

enum class FillRule : std::uint8_t { Alternate, Winding };
enum class LineCap : std::uint8_t { Butt, Round, Square };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };

struct PageColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const PageColor&) const = default;
};

struct StrokeStyle {
  double width = 1;  // points; 0 draws the thinnest line the device can
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 10;
  std::vector<double> dashes;  // dash and gap lengths in points, alternately; empty: solid
  bool operator==(const StrokeStyle&) const = default;
};

// Decoded pixels: rows top to bottom, R, G, B bytes per pixel; alpha one byte per pixel, or empty
// for an opaque picture.
struct PageImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgb;
  std::vector<std::uint8_t> alpha;
  bool operator==(const PageImage&) const = default;
};

// The unit square of a picture (u to the right, v downwards from its first row) onto the page:
// x = a*u + c*v + e, y = b*u + d*v + f. An upright picture at (x, y) of size w x h is {w, 0, 0, h, x, y}.
struct PageMatrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  bool operator==(const PageMatrix&) const = default;
};

// One path of a clip: the page is visible inside it by its fill rule.
struct ClipPath {
  PagePath path;
  FillRule rule = FillRule::Winding;
  bool operator==(const ClipPath&) const = default;
};

// The visible area of a drawing call: inside its own path and inside its parent's area. A clip
// names the clip it nests in rather than holding a copy of it, so each level costs one path.
struct ClipState {
  ClipPath path;
  std::int32_t parent = -1;  // an earlier clip of the page; -1: the whole page
  bool operator==(const ClipState&) const = default;
};

struct FillRecord {
  PagePath path;
  FillRule rule = FillRule::Alternate;
  PageColor color;
  bool operator==(const FillRecord&) const = default;
};

struct StrokeRecord {
  PagePath path;
  StrokeStyle style;
  PageColor color;
  bool operator==(const StrokeRecord&) const = default;
};

struct ImageRecord {
  std::shared_ptr<const PageImage> image;
  PageMatrix placement;
  bool operator==(const ImageRecord& other) const;
};

// A string on one horizontal baseline starting at origin. An empty font file is the machine's
// default font; size is the em height in points.
struct TextRecord {
  std::string text;  // UTF-8
  std::string fontFile;
  double size = 12;
  PagePoint origin;
  PageColor color;
  bool operator==(const TextRecord&) const = default;
};

using PageDrawing = std::variant<FillRecord, StrokeRecord, ImageRecord, TextRecord>;

struct PageRecord {
  PageDrawing drawing;
  std::int32_t clip = -1;  // index into the page's clips; -1: none
  bool operator==(const PageRecord&) const = default;
};

struct Page {
  double width = 0;  // points
  double height = 0;
  std::vector<ClipState> clips;
  std::vector<PageRecord> records;
  // A picture printed on its own, its page the picture at its own density: a print enlarges or
  // reduces it to fit the part of the paper that prints.
  bool fitToPaper = false;
  bool operator==(const Page&) const = default;
};

}  // namespace standin
