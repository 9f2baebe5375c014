/*
 * Turns plotter commands into filled shapes in the page's frame. Command and EncodedPolyline
 * change one lasting state (page, rotation, scaling, pens, line type) and move one pen, whose
 * position, lines and polygons stay in the turned axes until a drawing is made, when OnPage
 * carries them over. Points drawn gather in stroke, or in polygon while polygon mode is on;
 * EndStroke hands stroke to StrokeLine, which cuts it into dashes if need be, and StrokeOutline
 * makes each piece an area. Lines and rectangles are refused with a fault until a page size is
 * known. Drawings and faults pile up until taken.
 */
#include "QxglPlotter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace streamread {

namespace {

// 40 units a millimetre, so that a pen of 0.35 mm is 14 units wide.
constexpr double kPlotterUnitsPerMm = 1016 / 25.4;
// Each curve becomes this many straight chords.
constexpr int kCurveSteps = 16;
// How far a butt end reaches past its point centred on the grid, where the point names a pixel's
// centre: just enough that the pixel counts.
constexpr double kButtEndReach = 1e-3;
// Sides of the polygon that stands for a round join or end: far finer than a pixel even for the
// widest pens.
constexpr int kRoundSides = 256;
constexpr double kPi = 3.14159265358979323846;
// Line ends of "LA1".
constexpr long kButtCap = 1;
constexpr long kRoundCap = 4;

PlotPoint Plus(PlotPoint a, PlotPoint b) { return {a.x + b.x, a.y + b.y}; }

// An outline turned so that its signed area is positive: outlines of one line all turn the same
// way, so that non-zero winding fills their union once.
std::vector<PlotPoint> Turned(std::vector<PlotPoint> outline) {
  // Twice the signed area, summed over the sides with the closing one included. The factor does
  // not matter, as just the sign is used.
  double area = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const PlotPoint& a = outline[i];
    const PlotPoint& b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(outline.begin(), outline.end());
  return outline;
}

std::vector<PlotPoint> Disc(PlotPoint centre, double radius) {
  std::vector<PlotPoint> outline;
  for (int i = 0; i < kRoundSides; ++i) {
    const double angle = 2 * kPi * i / kRoundSides;
    outline.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return Turned(std::move(outline));
}

// Rounds before it limits: 127.6 gives 128, 300 gives 255 and -4 gives 0.
DWORD Channel(double value) { return static_cast<DWORD>(std::clamp(std::lround(value), 0L, 255L)); }

std::string Text(double number) {
  std::string text = std::to_string(number);
  // to_string writes six decimals. The zeros go first and then a bare point, so that "2.500000"
  // becomes "2.5" and "10.000000" becomes "10": the point keeps the zero of 10 from being erased.
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The line without sides of no length; closed, without its first point again at its end. A line
// of one point keeps it twice, a side of no length that its ends still draw.
std::vector<PlotPoint> WithoutEmptySides(const std::vector<PlotPoint>& points, bool closed) {
  std::vector<PlotPoint> line;
  for (const PlotPoint& p : points) {
    // Compared with the last point kept, so a run of equal points shrinks to one. The comparison
    // is exact: a tiny side stays.
    if (line.empty() || p.x != line.back().x || p.y != line.back().y) line.push_back(p);
  }
  // Callers of a closed line reach the first point again by wrapping round, so a repeated one
  // would add a side of no length. A, B, A becomes A, B.
  if (closed && line.size() > 2 && line.front().x == line.back().x && line.front().y == line.back().y) line.pop_back();
  if (line.size() == 1) line.push_back(line.front());
  return line;
}

// The dashes of an open line whose pattern, LENGTHS along it from dash to gap to dash, starts at its
// first point. A dash of no length is a point, drawn as its ends are.
std::vector<std::vector<PlotPoint>> Dashes(const std::vector<PlotPoint>& line, const std::vector<double>& lengths) {
  std::vector<std::vector<PlotPoint>> dashes;
  size_t entry = 0;
  double left = lengths[0];  // of the entry, still to go
  const auto on = [&entry] { return entry % 2 == 0; };
  std::vector<PlotPoint> dash = {line.front()};
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const PlotPoint a = line[i], b = line[i + 1];
    const double side = std::hypot(b.x - a.x, b.y - a.y);
    double along = 0;
    // LENGTHS must have a positive sum, or this loop would never advance; SetUserLineType and
    // SetLineType see to that. With lengths 3 and 2, a side of 9 gives dashes from 0 to 3 and from
    // 5 to 8, and ends one unit into the second gap.
    while (side - along >= left) {
      along += left;
      // A side of no length gets here when the entry has no length either; its point is then the
      // start itself, without a division by zero.
      const double t = side > 0 ? along / side : 0;
      const PlotPoint at{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      if (on()) {
        dash.push_back(at);
        dashes.push_back(std::exchange(dash, {}));
      } else {
        dash = {at};
      }
      entry = (entry + 1) % lengths.size();
      left = lengths[entry];
    }
    // What is left of the entry carries over to the next side, so the pattern does not start again
    // at a corner.
    left -= side - along;
    // A dash under way takes the corner as a point of its own and so bends round it.
    if (on()) dash.push_back(b);
  }
  // A dash the line's end cuts short is kept as far as it got.
  if (on() && dash.size() >= 2) dashes.push_back(std::move(dash));
  return dashes;
}

// Reads the numbers and flags of an encoded polyline.
class EncodedReader {
 public:
  // The reader keeps a reference, so the string must outlive it.
  explicit EncodedReader(const std::string& body) : body(body) {}

  bool AtEnd() const { return at >= body.size(); }
  // Not to be called at the end of the body. The cast matters where char is signed: bytes from 191
  // up would otherwise be negative and match no range.
  unsigned char Peek() const { return static_cast<unsigned char>(body[at]); }
  void Skip() { ++at; }
  static bool IsNumberByte(unsigned char byte) { return byte >= 63 && byte <= 126 ? true : byte >= 191 && byte <= 254; }

  // The next number, or nothing when the body ends inside it or a byte is no digit.
  std::optional<long> Number() {
    // The lowest bit of the assembled value is the sign, the rest the size. Bytes 71 and 194 are
    // the digits 8 and 3, so 8 + 3 * 64 = 200, which stands for 100; the single byte 202 is 11,
    // which stands for -5.
    unsigned long n = 0;
    int shift = 0;
    while (at < body.size() && shift <= 48) {
      const auto byte = static_cast<unsigned char>(body[at++]);
      if (byte >= 63 && byte <= 126) {
        n |= static_cast<unsigned long>(byte - 63) << shift;
        shift += 6;
      } else if (byte >= 191 && byte <= 254) {
        n |= static_cast<unsigned long>(byte - 191) << shift;
        return (n & 1) == 0 ? static_cast<long>(n >> 1) : -static_cast<long>(n >> 1);
      } else {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

 private:
  const std::string& body;
  size_t at = 0;
};

}  // namespace

// Empties the list, so a drawing is handed out once. A line still gathering in stroke is not among
// them: it becomes a drawing at the next command, move or LeaveLanguage.
std::vector<VectorDrawing> QxglPlotter::TakeDrawings() { return std::exchange(drawings, {}); }

std::vector<std::string> QxglPlotter::TakeFaults() { return std::exchange(faults, {}); }

// Asking has an effect: each call without a page records a fault, so ask just when something is
// about to be drawn.
bool QxglPlotter::PageKnown() {
  if (page) return true;
  Fault("a drawing before the page size (PS)");
  return false;
}

PlotPoint QxglPlotter::Extent() const {
  const double length = page ? page->x : 0;
  const double width = page ? page->y : 0;
  const PlotPoint unturned{std::max(length, width), std::min(length, width)};
  // A quarter turn swaps the sides: a page of 400 by 300 has the extent (400, 300) at 0 and 180
  // degrees, and (300, 400) at 90 and 270.
  return rotation % 180 == 0 ? unturned : PlotPoint{unturned.y, unturned.x};
}

PlotPoint QxglPlotter::OnPage(PlotPoint p) const {
  const double length = page ? page->x : 0;
  const double width = page ? page->y : 0;
  // The unturned axes' extents, and the point on them.
  const double a = std::max(length, width);
  const double b = std::min(length, width);
  PlotPoint unturned = p;
  // First the rotation is undone, then the unturned axes are laid on the page. On a page 400 long
  // and 300 wide turned by 90, the plotter's origin is (400, 0) unturned and so lies at x 0, y 400
  // of the page.
  switch (rotation) {
    case 90:
      unturned = {a - p.y, p.x};
      break;
    case 180:
      unturned = {a - p.x, b - p.y};
      break;
    case 270:
      unturned = {p.y, b - p.x};
      break;
    default:
      break;
  }
  // x along the paper's path (down the page) when the page is longer than wide, else along its
  // width from the right.
  if (length >= width) return {unturned.y, unturned.x};
  return {width - unturned.x, unturned.y};
}

// The inverse of OnPage, its two steps undone in the opposite order. A change to one needs the
// matching change to the other, or a pen read by PenOnPage and put back by PlacePenOnPage would
// land elsewhere.
PlotPoint QxglPlotter::FromPage(PlotPoint q) const {
  const double length = page ? page->x : 0;
  const double width = page ? page->y : 0;
  const double a = std::max(length, width);
  const double b = std::min(length, width);
  const PlotPoint unturned = length >= width ? PlotPoint{q.y, q.x} : PlotPoint{width - q.x, q.y};
  switch (rotation) {
    case 90:
      return {unturned.y, a - unturned.x};
    case 180:
      return {a - unturned.x, b - unturned.y};
    case 270:
      return {b - unturned.y, unturned.x};
    default:
      return unturned;
  }
}

std::optional<PlotPoint> QxglPlotter::PenOnPage() const {
  if (!page) return std::nullopt;
  return OnPage(position);
}

void QxglPlotter::PlacePenOnPage(PlotPoint onPage) {
  if (!page) return;
  // Going through MoveTo ends a line or polygon figure under way, so that it is not joined to the
  // new place.
  MoveTo(FromPage(onPage));
}

PlotPoint QxglPlotter::FromUser(PlotPoint user) const {
  if (!scale) return user;
  // P1 is added here and not in DistanceFromUser, because a distance has no origin. With P1 at
  // 100, P2 at 500 and a scale from 0 to 10, the user coordinate 5 lands on 100 + 5 * 400 / 10 =
  // 300, while a distance of 5 is 200.
  return Plus(p1, DistanceFromUser({user.x - scale->left, user.y - scale->top}));
}

PlotPoint QxglPlotter::DistanceFromUser(PlotPoint user) const {
  if (!scale) return user;
  // SetScale refuses equal limits, so the divisors are not zero. A quotient may be negative, which
  // mirrors the axis.
  return {user.x * (p2.x - p1.x) / (scale->right - scale->left), user.y * (p2.y - p1.y) / (scale->bottom - scale->top)};
}

void QxglPlotter::DefaultScalingPoints() {
  p1 = {0, 0};
  p2 = Extent();
}

void QxglPlotter::Command(const std::string& mnemonic, const std::vector<double>& numbers) {
  // A line is drawn with the pen, placement and operation it was begun with.
  EndStroke();
  // Does not check the index: callers make sure that the number is there.
  auto number = [&numbers](size_t i) { return static_cast<long>(std::lround(numbers[i])); };
  if (mnemonic == "PS") {
    SetPage(numbers);
  } else if (mnemonic == "RO") {
    SetRotation(numbers);
  } else if (mnemonic == "IP" || mnemonic == "IR") {
    SetScalingPoints(numbers, mnemonic == "IR");
  } else if (mnemonic == "SC") {
    SetScale(numbers);
  } else if (mnemonic == "IW") {
    SetWindow(numbers);
  } else if (mnemonic == "SP") {
    if (numbers.size() == 1) pen = number(0);
  } else if (mnemonic == "PC") {
    SetPenColour(numbers);
  } else if (mnemonic == "PW") {
    SetPenWidth(numbers);
  } else if (mnemonic == "LA") {
    SetLineAttributes(numbers);
  } else if (mnemonic == "WU") {
    if (!numbers.empty() && number(0) != 0) Fault("pen widths relative to the page (WU" + Text(numbers[0]) + ")");
  } else if (mnemonic == "PP") {
    gridCentred = numbers.empty() || number(0) == 0;
  } else if (mnemonic == "MC") {
    // Merging needs a first number other than 0 and an operation after it; otherwise the operation
    // goes back to the one the plotter starts with. The low byte alone is kept.
    logicalOperation = numbers.size() >= 2 && number(0) != 0 ? number(1) & 0xFF : 252;
  } else if (mnemonic == "PM") {
    SetPolygonMode(numbers);
  } else if (mnemonic == "FP") {
    // The buffer is not emptied by filling, so FP and EP can both draw the same polygon; PM0
    // empties it.
    if (polygon.empty()) return;
    VectorDrawing fill = Drawing();
    for (const std::vector<PlotPoint>& figure : polygon) {
      std::vector<PlotPoint> outline;
      // Carried over with the rotation in force now, not the one in force when the points were
      // gathered.
      for (const PlotPoint& p : figure) outline.push_back(OnPage(p));
      fill.outlines.push_back(std::move(outline));
    }
    fill.winding = !numbers.empty() && number(0) == 1;
    drawings.push_back(std::move(fill));
  } else if (mnemonic == "EP") {
    for (const std::vector<PlotPoint>& figure : polygon) StrokeLine(figure, true);
  } else if (mnemonic == "UL") {
    SetUserLineType(numbers);
  } else if (mnemonic == "LT") {
    SetLineType(numbers);
  } else if (mnemonic == "PD" || mnemonic == "PU") {
    if (!numbers.empty()) Fault(mnemonic + " with coordinates");
    // Set even when coordinates were refused. Just the Bezier curves heed this flag; an encoded
    // polyline has its own pen-up flag.
    penDown = mnemonic == "PD";
  } else if (mnemonic == "BR" || mnemonic == "BZ") {
    Curves(numbers, mnemonic == "BR");
  } else if (mnemonic == "RR") {
    if (numbers.size() != 2) return Fault("RR without its two numbers");
    // The pen stays at the corner it was at.
    FillRectangle(position, Plus(position, DistanceFromUser({numbers[0], numbers[1]})));
  } else if (mnemonic == "IN") {
    // The assignment below resets the whole plotter, page size and pens included, so what has not
    // been taken yet is set aside and put back. The line under way has already become a drawing by
    // then.
    std::vector<VectorDrawing> made = TakeDrawings();
    std::vector<std::string> met = TakeFaults();
    *this = QxglPlotter();
    drawings = std::move(made);
    faults = std::move(met);
  } else if (mnemonic != "BP" && mnemonic != "NP" && mnemonic != "PG" && mnemonic != "RP" && mnemonic != "EC" &&
             mnemonic != "FR" && mnemonic != "AC" && mnemonic != "SV" && mnemonic != "FT" && mnemonic != "RF" &&
             mnemonic != "TR") {
    // The mnemonics listed in the condition above are accepted with no effect beyond ending the
    // line under way.
    Fault("an unknown QX-GL/2 command " + mnemonic);
  }
}

void QxglPlotter::SetPage(const std::vector<double>& numbers) {
  if (numbers.size() != 2 || numbers[0] <= 0 || numbers[1] <= 0) return Fault("a page size (PS) of no area");
  page = PlotPoint{numbers[0], numbers[1]};
  rotation = 0;
  // Reads the page and the rotation through Extent, so both must be set before it.
  DefaultScalingPoints();
  // The window is held in the page's frame, so one from an earlier page would clip the wrong area.
  window.reset();
}

void QxglPlotter::SetRotation(const std::vector<double>& numbers) {
  const long angle = numbers.empty() ? 0 : std::lround(numbers[0]);
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return Fault("a rotation of " + std::to_string(angle));
  rotation = static_cast<int>(angle);
  DefaultScalingPoints();
  window.reset();
}

void QxglPlotter::SetScalingPoints(const std::vector<double>& numbers, bool percent) {
  if (numbers.empty()) return DefaultScalingPoints();
  if (numbers.size() != 2 && numbers.size() != 4) return Fault("scaling points of " + std::to_string(numbers.size()));
  const PlotPoint extent = Extent();
  auto point = [&](size_t i) {
    // Percentages are of the extent as turned now: IR50,50 on an extent of (400, 300) gives (200,
    // 150).
    return percent ? PlotPoint{numbers[i] * extent.x / 100, numbers[i + 1] * extent.y / 100}
                   : PlotPoint{numbers[i], numbers[i + 1]};
  };
  // Must be taken before P1 changes. With P1 (0, 0) and P2 (400, 300), IP100,50 moves P2 to (500,
  // 350), so the scaling keeps its size.
  const PlotPoint distance{p2.x - p1.x, p2.y - p1.y};
  p1 = point(0);
  p2 = numbers.size() == 4 ? point(2) : Plus(p1, distance);
}

void QxglPlotter::SetScale(const std::vector<double>& numbers) {
  if (numbers.empty()) return scale.reset();
  if ((numbers.size() != 4 && numbers.size() != 5) || (numbers.size() == 5 && numbers[4] != 0)) {
    return Fault("a scale other than SC<xmin>,<xmax>,<ymin>,<ymax>");
  }
  // DistanceFromUser divides by these differences.
  if (numbers[0] == numbers[1] || numbers[2] == numbers[3]) return Fault("a scale of no extent");
  // The command gives both x limits first, the rectangle takes left, top, right, bottom; hence the
  // order 0, 2, 1, 3.
  scale = PlotRect{numbers[0], numbers[2], numbers[1], numbers[3]};
}

void QxglPlotter::SetWindow(const std::vector<double>& numbers) {
  if (numbers.empty()) return window.reset();
  if (numbers.size() != 4) return Fault("an input window of " + std::to_string(numbers.size()) + " numbers");
  if (!PageKnown()) return;
  // Fixed on the page at once, so that a later change of scaling does not move the window.
  const PlotPoint a = OnPage(FromUser({numbers[0], numbers[1]}));
  const PlotPoint b = OnPage(FromUser({numbers[2], numbers[3]}));
  // The corners may come in any order, and turning the axes can swap them too.
  window = PlotRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  windowGridCentred = gridCentred;
}

void QxglPlotter::SetPenColour(const std::vector<double>& numbers) {
  if (numbers.size() != 4) return Fault("a pen colour of " + std::to_string(numbers.size()) + " numbers");
  // Packed with red highest: 255, 128, 0 gives 0xFF8000. A pen not met before is created here with
  // the default width.
  pens[std::lround(numbers[0])].colour = Channel(numbers[1]) << 16 | Channel(numbers[2]) << 8 | Channel(numbers[3]);
}

void QxglPlotter::SetPenWidth(const std::vector<double>& numbers) {
  if (numbers.empty() || numbers.size() > 2)
    return Fault("a pen width of " + std::to_string(numbers.size()) + " numbers");
  if (numbers.size() == 2) {
    CurrentPen();  // a pen not yet told of gets its colour before its width
    pens[std::lround(numbers[1])].widthMm = numbers[0];
    return;
  }
  for (auto& [number, each] : pens) each.widthMm = numbers[0];
}

const QxglPlotter::Pen& QxglPlotter::CurrentPen() {
  // Adds the selected pen when it is missing, so this may change the map; Drawing is const and
  // repeats the same default colours without adding.
  const auto [found, added] = pens.try_emplace(pen);
  if (added && pen == 0) found->second.colour = 0xFFFFFF;
  return found->second;
}

void QxglPlotter::SetLineAttributes(const std::vector<double>& numbers) {
  if (numbers.empty()) {
    cap = 0;
    join = 0;
    miterLimit = 5;
    return;
  }
  if (numbers.size() % 2 != 0) return Fault("line attributes of " + std::to_string(numbers.size()) + " numbers");
  // Pairs of an attribute and its value; attributes other than 1, 2 and 3 are passed over.
  for (size_t i = 0; i < numbers.size(); i += 2) {
    const long kind = std::lround(numbers[i]);
    if (kind == 1) {
      cap = std::lround(numbers[i + 1]);
    } else if (kind == 2) {
      join = std::lround(numbers[i + 1]);
    } else if (kind == 3) {
      // A miter is at least one pen width long, so a smaller limit would mean nothing more than 1
      // does.
      miterLimit = std::max(1.0, numbers[i + 1]);
    }
  }
}

void QxglPlotter::SetPolygonMode(const std::vector<double>& numbers) {
  const long mode = numbers.empty() ? 0 : std::lround(numbers[0]);
  if (mode == 0) {
    polygonMode = true;
    polygon.clear();
    // The pen returns here at PM2.
    polygonStart = position;
    figureOpen = false;
  } else if (mode == 1) {
    EndFigure();
  } else if (mode == 2) {
    EndFigure();
    // Without a PM0 before it, PM2 leaves the pen where it is. The polygon itself stays for FP and
    // EP.
    if (polygonMode) position = polygonStart;
    polygonMode = false;
  } else {
    Fault("a polygon mode of " + std::to_string(mode));
  }
}

void QxglPlotter::EndFigure() {
  // An open figure is the last one in the buffer: DrawTo opens it as it adds it, and PM0 clears
  // both together.
  if (figureOpen && polygon.back().size() < 2) polygon.pop_back();
  figureOpen = false;
}

void QxglPlotter::MoveTo(PlotPoint to) {
  EndStroke();
  if (polygonMode) EndFigure();
  position = to;
}

void QxglPlotter::DrawTo(PlotPoint to) {
  if (polygonMode) {
    if (!figureOpen) {
      // The starting point is added with the first point drawn, so moves alone leave no empty
      // figures; stroke below works the same way.
      polygon.push_back({position});
      figureOpen = true;
    }
    polygon.back().push_back(to);
  } else {
    if (stroke.empty()) stroke.push_back(position);
    stroke.push_back(to);
  }
  position = to;
}

void QxglPlotter::SetUserLineType(const std::vector<double>& numbers) {
  if (numbers.empty()) return Fault("UL without its type");
  const long type = std::lround(numbers[0]);
  if (numbers.size() == 1) {
    userLineTypes.erase(type);
    return;
  }
  std::vector<double> entries(numbers.begin() + 1, numbers.end());
  double sum = 0;
  for (double entry : entries) {
    if (entry < 0) return Fault("UL with a negative length");
    sum += entry;
  }
  // StrokeLine divides by this sum, and Dashes needs it to advance. Entries are checked before
  // they are stored, so a refused UL leaves the former pattern in place.
  if (sum <= 0) return Fault("UL with no length");
  userLineTypes[type] = std::move(entries);
}

void QxglPlotter::SetLineType(const std::vector<double>& numbers) {
  if (numbers.empty()) {
    lineType = 0;
    return;
  }
  if (numbers.size() != 3 || std::lround(numbers[2]) != 1 || numbers[1] <= 0) {
    return Fault("a line type other than LT<type>,<length in millimetres>,1");
  }
  // The type need not be defined yet: StrokeLine looks it up when a line is drawn.
  lineType = std::lround(numbers[0]);
  // A pattern of 5 mm is 200 units long.
  patternLength = numbers[1] * kPlotterUnitsPerMm;
}

void QxglPlotter::StrokeLine(const std::vector<PlotPoint>& points, bool closed) {
  if (points.empty()) return;
  std::vector<PlotPoint> line = WithoutEmptySides(points, closed);
  const bool point = line.size() == 2 && line[0].x == line[1].x && line[0].y == line[1].y;
  // A lone point is drawn as an open line even when closed was asked for, as a closed one has no
  // ends and nothing but ends would show.
  if (lineType == 0) return StrokeOutline(line, closed && !point);
  const auto found = userLineTypes.find(lineType);
  if (found == userLineTypes.end())
    return Fault("a line in type " + std::to_string(lineType) + ", never defined by UL");
  double sum = 0;
  for (double entry : found->second) sum += entry;
  std::vector<double> lengths;
  // Entries are shares of the pattern: 3 and 1 in a pattern of 200 units become a dash of 150 and
  // a gap of 50.
  for (double entry : found->second) lengths.push_back(patternLength * entry / sum);
  // Dashes walks open lines, so the closing side is spelt out. A dash reaching the last point is
  // not joined to the one starting at the first.
  if (closed) line.push_back(line.front());
  for (const std::vector<PlotPoint>& dash : Dashes(line, lengths)) StrokeOutline(dash, false);
}

void QxglPlotter::EndStroke() {
  // Called before anything the line depends on changes, since colour, width, placement and line
  // type are read here and not when the points were gathered.
  if (stroke.size() >= 2) StrokeLine(stroke, false);
  stroke.clear();
}

VectorDrawing QxglPlotter::Drawing() const {
  VectorDrawing drawing;
  const auto found = pens.find(pen);
  drawing.colour = found != pens.end() ? found->second.colour : pen == 0 ? 0xFFFFFF : 0;
  drawing.logicalOperation = logicalOperation;
  drawing.gridCentred = gridCentred;
  drawing.window = window;
  drawing.windowGridCentred = windowGridCentred;
  return drawing;
}

// A line as the union of its segments, each a rectangle as wide as the pen reaching half the
// width past both ends (butt and round ends: just to them, and centred on the grid to the pixels
// they name), its joins and its round ends.
void QxglPlotter::StrokeOutline(const std::vector<PlotPoint>& points, bool closed) {
  if (points.empty() || !PageKnown()) return;
  const double half = CurrentPen().widthMm * kPlotterUnitsPerMm / 2;
  const bool buttEnds = cap == kButtCap, roundEnds = cap == kRoundCap;
  const double buttReach = gridCentred ? kButtEndReach : 0;
  const double endReach = !buttEnds && !roundEnds ? half : buttReach;
  // Without a join every segment ends as the line does; with one, only the line's own ends do.
  const bool joined = join == 2 || join == 4 || join == 5;
  VectorDrawing line = Drawing();
  // Segments, joins and ends overlap; non-zero winding over outlines that all turn the same way
  // fills the overlaps instead of leaving holes.
  line.winding = true;
  // A closed line of three points has three segments, the last going back to the first; an open
  // one has two.
  const size_t segments = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < std::max<size_t>(segments, 1); ++i) {
    const PlotPoint a = OnPage(points[i]);
    const PlotPoint b = OnPage(points[(i + 1) % points.size()]);
    const bool lineStart = !closed && i == 0, lineEnd = !closed && i + 1 >= segments;
    // At a joined corner the segment stops short, since the join's piece fills the gap; reaching
    // half the pen past it would poke out beyond a bevel or round join.
    const double reachBefore = joined && !lineStart ? buttReach : endReach;
    const double reachAfter = joined && !lineEnd ? buttReach : endReach;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A segment of no length has no direction, so it is laid along the page's x axis: with the
    // default ends it becomes a square as wide as the pen.
    const PlotPoint direction = length > 0 ? PlotPoint{(b.x - a.x) / length, (b.y - a.y) / length} : PlotPoint{1, 0};
    const PlotPoint before{direction.x * reachBefore, direction.y * reachBefore};
    const PlotPoint after{direction.x * reachAfter, direction.y * reachAfter};
    const PlotPoint across{-direction.y * half, direction.x * half};
    line.outlines.push_back(Turned({{a.x - before.x + across.x, a.y - before.y + across.y},
                                    {b.x + after.x + across.x, b.y + after.y + across.y},
                                    {b.x + after.x - across.x, b.y + after.y - across.y},
                                    {a.x - before.x - across.x, a.y - before.y - across.y}}));
  }
  // The points between segments: a join's piece, or without a join the round ends that meet there.
  for (size_t i = closed ? 0 : 1; i < segments; ++i) {
    std::vector<PlotPoint> piece;
    if (joined) {
      // Adding the size before taking 1 keeps the unsigned index from wrapping below zero at the
      // first point.
      piece = JoinOutline(OnPage(points[(i + points.size() - 1) % points.size()]), OnPage(points[i]),
                          OnPage(points[(i + 1) % points.size()]), half);
    } else if (roundEnds) {
      piece = Disc(OnPage(points[i]), half);
    }
    if (!piece.empty()) line.outlines.push_back(std::move(piece));
  }
  if (roundEnds && !closed) {
    line.outlines.push_back(Disc(OnPage(points.front()), half));
    line.outlines.push_back(Disc(OnPage(points.back()), half));
  }
  drawings.push_back(std::move(line));
}

std::vector<PlotPoint> QxglPlotter::JoinOutline(PlotPoint before, PlotPoint at, PlotPoint after, double half) const {
  if (join == 4) return Disc(at, half);
  if (join != 2 && join != 5) return {};
  const PlotPoint u{at.x - before.x, at.y - before.y};
  const PlotPoint v{after.x - at.x, after.y - at.y};
  const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
  if (lu == 0 || lv == 0) return {};
  // The piece lies on the outer side, the one the line turns away from.
  const double side = u.x * v.y - u.y * v.x > 0 ? -1.0 : 1.0;
  const PlotPoint n1{-u.y / lu * half * side, u.x / lu * half * side};
  const PlotPoint n2{-v.y / lv * half * side, v.x / lv * half * side};
  std::vector<PlotPoint> piece = {at, Plus(at, n1)};
  if (join == 2) {
    // A miter longer than the limit allows is cut to a bevel.
    const double cosine = std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0, 1.0);
    // The miter in pen widths is 1 over the cosine of half the turn: a right-angled corner gives
    // about 1.41, within the default limit of 5. The floor avoids a division by zero when the line
    // doubles back, where the miter is huge and so cut.
    const double miter = 1.0 / std::max(std::sqrt((1.0 + cosine) / 2.0), 1e-9);
    const PlotPoint m = Plus(n1, n2);
    const double lm = std::hypot(m.x, m.y);
    // Without this tip the piece is the triangle of the corner and the two outer edge points,
    // which is the bevel.
    if (miter <= miterLimit && lm > 0)
      piece.push_back({at.x + m.x / lm * half * miter, at.y + m.y / lm * half * miter});
  }
  piece.push_back(Plus(at, n2));
  return Turned(std::move(piece));
}

void QxglPlotter::FillRectangle(PlotPoint corner, PlotPoint far) {
  if (!PageKnown()) return;
  const PlotPoint a = OnPage(corner);
  const PlotPoint b = OnPage(far);
  VectorDrawing fill = Drawing();
  // Width or height may be negative and turned axes may flip them, so the corners are put in
  // order.
  fill.rectangle = PlotRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  drawings.push_back(std::move(fill));
}

void QxglPlotter::Curves(const std::vector<double>& numbers, bool relative) {
  if (numbers.size() % 6 != 0) return Fault("a Bezier curve without its three points");
  for (size_t c = 0; c < numbers.size(); c += 6) {
    // Relative points all count from here, not from each other. The position moves on as the
    // chords are drawn, so the next curve starts at this one's end.
    const PlotPoint start = position;
    PlotPoint control[3];
    for (int k = 0; k < 3; ++k) {
      const PlotPoint user{numbers[c + 2 * k], numbers[c + 2 * k + 1]};
      control[k] = relative ? Plus(start, DistanceFromUser(user)) : FromUser(user);
    }
    if (!penDown) {
      // With the pen up the curve still takes the pen to its end point.
      MoveTo(control[2]);
      continue;
    }
    // Starts at 1 because DrawTo supplies the starting point. At the middle step the weights are
    // 1/8, 3/8, 3/8, 1/8; at the last, t is 1 and the end point is met exactly.
    for (int step = 1; step <= kCurveSteps; ++step) {
      const double t = static_cast<double>(step) / kCurveSteps;
      const double u = 1 - t;
      const double w0 = u * u * u;
      const double w1 = 3 * u * u * t;
      const double w2 = 3 * u * t * t;
      const double w3 = t * t * t;
      DrawTo({w0 * start.x + w1 * control[0].x + w2 * control[1].x + w3 * control[2].x,
              w0 * start.y + w1 * control[0].y + w2 * control[1].y + w3 * control[2].y});
    }
  }
  EndStroke();
}

void QxglPlotter::EncodedPolyline(const std::string& body) {
  EncodedReader reader(body);
  // The polyline begins with the pen down, whatever PD or PU said before.
  bool penUp = false;
  bool absolute = false;
  bool rectangles = false;
  auto coordinate = [&]() -> std::optional<double> {
    const std::optional<long> n = reader.Number();
    if (!n) return std::nullopt;
    return static_cast<double>(*n);
  };
  while (!reader.AtEnd()) {
    const unsigned char flag = reader.Peek();
    // Flags lie outside both digit ranges, so the byte alone tells a flag from the start of a
    // number.
    if (!EncodedReader::IsNumberByte(flag)) {
      reader.Skip();
      if (flag == '<') {
        penUp = true;
        rectangles = false;
      } else if (flag == '=') {
        absolute = true;
      } else if (flag == '9') {
        rectangles = true;
      } else if (flag == ':') {
        const std::optional<long> n = reader.Number();
        if (!n) return Fault("PE: a flag without its number");
        // The line so far must be drawn before the pen changes, or it would take the new pen's
        // colour and width.
        EndStroke();
        pen = *n;
      } else {
        return Fault("PE: an unknown flag " + std::to_string(flag));
      }
      continue;
    }
    const std::optional<double> x = coordinate();
    const std::optional<double> y = coordinate();
    if (!x || !y) return Fault("PE: a point cut short");
    const PlotPoint to = absolute ? FromUser({*x, *y}) : Plus(position, DistanceFromUser({*x, *y}));
    // Holds for one point; the next is relative again unless flagged anew.
    absolute = false;
    if (rectangles) {
      const std::optional<double> width = coordinate();
      const std::optional<double> height = coordinate();
      if (!width || !height) return Fault("PE: a rectangle cut short");
      // Ends a line under way and leaves the pen at the corner, from which a following relative
      // point counts.
      MoveTo(to);
      FillRectangle(to, Plus(to, DistanceFromUser({*width, *height})));
    } else if (penUp) {
      MoveTo(to);
    } else {
      DrawTo(to);
    }
    penUp = false;
  }
  EndStroke();
}

}  // namespace streamread
