/*
 * Turns a page's records into fill, stroke, text and picture calls on a driver's surface, for the
 * whole band or for a strip of its rows. Both entry points check the target and end in
 * PlayRecords, which makes the engine's resources on first need, sets one clip object anew for
 * each record and hands the drawing to the method for its kind. Clip areas are cut to m_band, so
 * they have to be dropped whenever that band changes. For a strip, FindRows first estimates the
 * rows a record can touch; the estimate may be too large but must not be too small.
 */
#include "PagePlayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

#include "JobInputTexts.h"
#include "PicturePainter.h"
#include "standin/GdiEngine.h"
#include "winnls.h"

namespace {

// A MIX holds the foreground operation in its low byte and the background one in the next; both
// are set to plain copying.
constexpr MIX kCopyPen = (R2_COPYPEN << 8) | R2_COPYPEN;
// Largest em height handed to the font engine: far beyond any real page, small enough for it.
constexpr LONG kLargestEm = 20000;
// Widest line and finest dash pattern, in device pixels.
constexpr double kWidestLine = 1 << 20;
// Compared with the sum of a pattern's dashes and gaps in device pixels: 0.5 and 0.5 make 1, so
// the line is drawn solid, while 1 and 1 make 2 and stay dashed.
constexpr double kFinestDashPeriod = 2;
// Device rows added around what a record's points reach, for the rasteriser's rounding.
constexpr double kRounding = 4;
// Clip areas kept for a band at most, in bytes.
constexpr size_t kKeptClipBytes = size_t{256} << 20;

// The engine's objects have their own delete calls. These deleters let the drawing methods return
// at any step without leaking what they made before it.
struct PathDeleter {
  void operator()(PATHOBJ* ppo) const { EngDeletePath(ppo); }
};
struct ClipDeleter {
  void operator()(CLIPOBJ* pco) const { EngDeleteClip(pco); }
};
struct BrushDeleter {
  void operator()(BRUSHOBJ* pbo) const { standin::DeleteBrushObj(pbo); }
};
struct StrDeleter {
  void operator()(STROBJ* pstro) const { standin::DeleteStrObj(pstro); }
};
using OwnedPath = std::unique_ptr<PATHOBJ, PathDeleter>;
using OwnedClip = std::unique_ptr<CLIPOBJ, ClipDeleter>;
using OwnedBrush = std::unique_ptr<BRUSHOBJ, BrushDeleter>;
using OwnedStr = std::unique_ptr<STROBJ, StrDeleter>;

// Owns a palette handle for its lifetime. It cannot be copied, because two owners would delete the
// same palette.
class OwnedPalette {
 public:
  explicit OwnedPalette(HPALETTE hpal = nullptr) : m_hpal(hpal) {}
  ~OwnedPalette() {
    if (m_hpal != nullptr) EngDeletePalette(m_hpal);
  }
  OwnedPalette(const OwnedPalette&) = delete;
  OwnedPalette& operator=(const OwnedPalette&) = delete;
  HPALETTE Get() const { return m_hpal; }

 private:
  HPALETTE m_hpal;
};

// UTF-8 to UTF-16, a byte that begins no valid sequence replaced.
std::u16string Utf16Of(const std::string& text) {
  // The limit keeps the size within an int. Longer text becomes empty, which Text takes as nothing
  // to draw.
  if (text.empty() || text.size() > 1'000'000) return std::u16string();
  const int size = static_cast<int>(text.size());
  // UTF-16 needs no more units than UTF-8 has bytes (a three-byte character is one unit, a
  // four-byte one two), so this buffer is large enough and is cut to the real length below.
  std::u16string out(text.size(), u'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), size);
  out.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return out;
}

}  // namespace

// What the engine makes once for a page: palettes, colour translations and fonts.
struct PagePlayer::Resources {
  OwnedPalette rgb{EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0)};
  OwnedPalette bgr{EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0)};
  OwnedPalette ownDevice;
  XLATEOBJ* colors = nullptr;
  XLATEOBJ* pictures = nullptr;
  std::map<std::tuple<std::string, LONG, LONG>, FONTOBJ*> fonts;

  // Makes a palette of its own only when the target brings none. The surface is read here, so
  // UsableTarget must have passed first.
  explicit Resources(const standin::PlayTarget& target)
      : ownDevice(target.palette == nullptr ? standin::CreateDefaultPalette(target.surface->iBitmapFormat) : nullptr) {
    const HPALETTE device = target.palette != nullptr ? target.palette : ownDevice.Get();
    colors = standin::CreateXlateObj(rgb.Get(), device);
    pictures = standin::CreateXlateObj(bgr.Get(), device);
  }
  // This body runs before the palette members are destroyed, so the translations go while the
  // palettes they were made from still exist.
  ~Resources() {
    for (auto& [key, font] : fonts) {
      if (font != nullptr) standin::DeleteFontObj(font);
    }
    if (colors != nullptr) standin::DeleteXlateObj(colors);
    if (pictures != nullptr) standin::DeleteXlateObj(pictures);
  }
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // A font at an em height, its baseline turned by tenths of a degree counter-clockwise.
  FONTOBJ* Font(const std::string& file, LONG emHeight, LONG dpi, LONG orientation) {
    // The entry goes in as null before loading and stays null if loading fails, so a bad font is
    // tried once per key and not again for every record. The resolution is not part of the key,
    // since Text passes the same one throughout a player's life.
    auto [at, added] = fonts.try_emplace({file, emHeight, orientation}, nullptr);
    if (added) {
      // Only a regular file: a job naming a device or a pipe must not make the font engine wait.
      struct stat info {};
      const bool usable = !file.empty() && ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
      at->second =
          standin::CreateFontObj(usable ? file.c_str() : standin::DefaultFontFile(), emHeight, 0, dpi, orientation);
      // A font that cannot be loaded is drawn in the default one rather than dropped.
      if (at->second == nullptr && !file.empty()) {
        at->second = standin::CreateFontObj(standin::DefaultFontFile(), emHeight, 0, dpi, orientation);
      }
    }
    return at->second;
  }
};

PagePlayer::PagePlayer(const standin::Page& page, const standin::PlayTarget& target)
    : m_page(page),
      m_target(target),
      m_mapping(target.dpiX, target.dpiY, target.bandOrigin, target.world),
      m_whole{0, 0, 0, 0},
      m_band{0, 0, 0, 0} {
  if (m_target.surface != nullptr) {
    const SIZEL size =
        m_target.bandSize.cx > 0 && m_target.bandSize.cy > 0 ? m_target.bandSize : m_target.surface->sizlBitmap;
    // A band larger than the surface is cut to it: a band of 100 by 50 on a surface of 100 by 20
    // gives 20 rows. Without a surface the area stays empty, and UsableTarget refuses it later.
    m_whole = RECTL{0, 0, std::min(size.cx, m_target.surface->sizlBitmap.cx),
                    std::min(size.cy, m_target.surface->sizlBitmap.cy)};
  }
  m_band = m_whole;
}

PagePlayer::~PagePlayer() = default;

// Finds a clip's area in the current band, making it and any missing ancestors from the outermost
// inwards. If clip 2 lies in 1 and 1 in 0, and only 0 is known, the chain is 2, 1 and the loop
// makes 1, then 2. The clip must be a valid index, which PlayRecords checks. The reference holds
// until m_visible is next cleared.
PagePlayer::Visible& PagePlayer::VisibleOf(int32_t clip) {
  if (const auto known = m_visible.find(clip); known != m_visible.end()) return known->second;
  // The clip and its ancestors up to the first whose area is known (a parent always comes earlier).
  std::vector<int32_t> chain{clip};
  // Requiring the parent to have a smaller index than its child makes the walk end, even when the
  // parents form a ring.
  for (int32_t parent = m_page.clips[static_cast<size_t>(clip)].parent;
       parent >= 0 && parent < chain.back() && !m_visible.contains(parent);
       parent = m_page.clips[static_cast<size_t>(parent)].parent) {
    chain.push_back(parent);
  }
  // The size is checked before anything is made, so the pointers used below are not lost to a
  // clear. After clearing, the chain has to be walked again because the known ancestor it stopped
  // at is gone; the second call finds a count of zero and goes on.
  if (m_visibleBytes > kKeptClipBytes) {
    m_visible.clear();
    m_visibleBytes = 0;
    return VisibleOf(clip);
  }
  Visible* made = nullptr;
  for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
    const standin::ClipState& state = m_page.clips[static_cast<size_t>(*at)];
    // A parent that is not an earlier clip counts as none, so the clip is then limited by the band
    // and its own path.
    const auto found = state.parent >= 0 && state.parent < *at ? m_visible.find(state.parent) : m_visible.end();
    const Visible* parent = found != m_visible.end() ? &found->second : nullptr;
    // Adding to an unordered_map does not move its elements, so the parent's area and earlier
    // references stay valid here.
    made = &m_visible.emplace(*at, Within(parent, state.path)).first->second;
    m_visibleBytes += sizeof(Visible) + (made->region ? made->region->Bytes() : 0);
  }
  return *made;
}

// Cuts a path's area out of the parent's, or out of the band when there is no parent, taking the
// cheap ways first: an empty parent, then a rectangle in a rectangle, and only then a full region.
PagePlayer::Visible PagePlayer::Within(const Visible* parent, const standin::ClipPath& path) const {
  const RECTL area = parent != nullptr ? parent->bounds : m_band;
  // Nothing inside an empty area can show, so the path is not even flattened. The result is marked
  // as a rectangle because it has no region to read.
  if (parent != nullptr && parent->empty) return Visible{std::nullopt, area, true, true, std::nullopt};
  const std::vector<DevicePolygon> figures = m_mapping.Flatten(path.path);
  if (parent == nullptr || parent->rectangle) {
    // A rectangle within a rectangle, as most clips are (a form's box, a page's frame).
    if (const std::optional<RECTL> own = DeviceRegion::AlignedRectangle(area, figures)) {
      const bool empty = own->left >= own->right || own->top >= own->bottom;
      return Visible{std::nullopt, *own, empty, true, std::nullopt};
    }
  }
  // A parent without a region fills its bounds, so those bounds serve as the starting region.
  DeviceRegion region = parent != nullptr && parent->region ? *parent->region : DeviceRegion(area);
  region.Intersect(DeviceRegion(area, figures, path.rule == standin::FillRule::Winding));
  // These three are read before the region is moved into the result.
  const RECTL bounds = region.Bounds();
  const bool empty = region.Empty(), rectangle = region.IsRectangle();
  return Visible{std::move(region), bounds, empty, rectangle, std::nullopt};
}

void PagePlayer::SetClip(CLIPOBJ* pco, Visible& visible) {
  if (visible.rectangle) {
    standin::SetClipRect(pco, visible.bounds);
    return;
  }
  // The list of rectangles is made on first use and kept with the area, so later records in the
  // same clip reuse it. Its bytes count towards the limit that VisibleOf checks.
  if (!visible.rectangles) {
    // An area that is no rectangle comes from the end of Within, which stores a region, so there
    // is one to read here.
    visible.rectangles = visible.region->Rectangles();
    m_visibleBytes += visible.rectangles->size() * sizeof(RECTL);
  }
  standin::SetClipRegion(pco, visible.rectangles->data(), static_cast<ULONG>(visible.rectangles->size()));
}

// Packs red into the lowest byte, as the RGB palette expects, then translates to the device's
// value: red 1, green 2 and blue 3 become 0x030201 before translation. The resources must exist by
// now.
ULONG PagePlayer::DeviceColor(const standin::PageColor& color) const {
  const ULONG rgb =
      static_cast<ULONG>(color.red) | static_cast<ULONG>(color.green) << 8 | static_cast<ULONG>(color.blue) << 16;
  return XLATEOBJ_iXlate(m_resources->colors, rgb);
}

bool PagePlayer::UsableTarget(std::string& error) const {
  if (m_target.surface != nullptr && m_target.dpiX > 0 && m_target.dpiY > 0 && m_target.dpiX <= 100000 &&
      m_target.dpiY <= 100000) {
    return true;
  }
  error = JobInputTexts::Text(JobInputText::NoSurface);
  return false;
}

// The resources are kept from one strip to the next. On failure they are dropped again, so a later
// call starts afresh instead of finding half of them.
bool PagePlayer::MakeResources(std::string& error) {
  if (m_resources) return true;
  m_resources = std::make_unique<Resources>(m_target);
  if (m_resources->colors == nullptr || m_resources->pictures == nullptr) {
    m_resources.reset();
    error = JobInputTexts::Text(JobInputText::NoPalette);
    return false;
  }
  return true;
}

BOOL PagePlayer::Play(std::string& error) {
  if (!UsableTarget(error)) return FALSE;
  // A band without rows or columns has nothing to draw, and that counts as success.
  if (m_whole.right <= 0 || m_whole.bottom <= 0) return TRUE;
  return PlayRecords(false, error);
}

BOOL PagePlayer::PlayRows(LONG top, LONG bottom, std::string& error) {
  if (!UsableTarget(error)) return FALSE;
  // The asked rows are cut to the band: -5 to 30 in a band of 100 rows becomes 0 to 30.
  m_band = RECTL{m_whole.left, std::max(top, m_whole.top), m_whole.right, std::min(bottom, m_whole.bottom)};
  // The clips' areas were made for other rows.
  m_visible.clear();
  m_visibleBytes = 0;
  BOOL played = TRUE;
  if (m_band.top < m_band.bottom && m_band.right > 0) {
    // Rows are compared only when the strip is smaller than the band; for the whole band the
    // search would be wasted.
    played = PlayRecords(m_band.top > m_whole.top || m_band.bottom < m_whole.bottom, error);
  }
  // Play does not clear the areas itself, so any left here would cut a later Play to this strip.
  m_visible.clear();
  m_visibleBytes = 0;
  m_band = m_whole;
  return played;
}

BOOL PagePlayer::PlayRecords(bool onlyMeeting, std::string& error) {
  if (!MakeResources(error)) return FALSE;
  OwnedClip clip(EngCreateClip());
  if (!clip) {
    error = JobInputTexts::Text(JobInputText::NoClipObject);
    return FALSE;
  }
  // The rows are relative to the band and not to the strip, so finding them once serves all later
  // strips.
  if (onlyMeeting && m_rows.empty()) FindRows();
  size_t refused = 0, first = 0;
  for (size_t i = 0; i < m_page.records.size(); ++i) {
    // The strip's bottom row is exclusive. For rows 10 to 20, a record starting at 20 is skipped,
    // while one ending at 10 is played.
    if (onlyMeeting && (m_rows[i].last < m_band.top || m_rows[i].first >= m_band.bottom)) continue;
    const standin::PageRecord& record = m_page.records[i];
    RECTL visible = m_band;
    // A clip index outside the page's list is treated like -1: the record is limited by the band
    // alone.
    if (record.clip >= 0 && static_cast<size_t>(record.clip) < m_page.clips.size()) {
      Visible& area = VisibleOf(record.clip);
      if (area.empty) continue;
      visible = area.bounds;
      SetClip(clip.get(), area);
    } else {
      standin::SetClipRect(clip.get(), m_band);
    }
    if (!Draw(record.drawing, clip.get(), visible)) {
      // A refused record does not stop the others; the first one's index is kept for the message,
      // which counts from 1.
      if (refused++ == 0) first = i;
    }
  }
  if (refused > 0) {
    error = std::to_string(refused) + " drawing call(s) refused by the driver and the engine, the first being record " +
            std::to_string(first + 1);
    return FALSE;
  }
  return TRUE;
}

// A record draws within its own rows and within its clip's, a clip within its path's rows and
// within its parent's (an earlier clip).
void PagePlayer::FindRows() {
  std::vector<Rows> clips;
  clips.reserve(m_page.clips.size());
  for (size_t c = 0; c < m_page.clips.size(); ++c) {
    const standin::ClipState& state = m_page.clips[c];
    Rows rows = PathRows(state.path.path, kRounding);
    // The same rule as in VisibleOf: a parent that is not an earlier clip is ignored. The two must
    // agree, or a strip could skip a record that its clip would show.
    if (state.parent >= 0 && static_cast<size_t>(state.parent) < c) {
      // Keeps the rows common to both: a parent's 0 to 50 and a child's 40 to 90 give 40 to 50.
      rows = Rows{std::max(rows.first, clips[static_cast<size_t>(state.parent)].first),
                  std::min(rows.last, clips[static_cast<size_t>(state.parent)].last)};
    }
    clips.push_back(rows);
  }
  m_rows.reserve(m_page.records.size());
  for (const standin::PageRecord& record : m_page.records) {
    Rows rows = RowsOf(record.drawing);
    if (record.clip >= 0 && static_cast<size_t>(record.clip) < clips.size()) {
      const Rows& clip = clips[static_cast<size_t>(record.clip)];
      rows = Rows{std::max(rows.first, clip.first), std::min(rows.last, clip.last)};
    }
    m_rows.push_back(rows);
  }
}

// Conservative: a stroke reaches its width times the miter limit beyond its points, a string its
// em height three times over (or its whole length, when its baseline is not level), a picture the corners
// of its placement, a curve the hull of its control points; a few pixels more for the rasteriser's
// rounding.
PagePlayer::Rows PagePlayer::RowsOf(const standin::PageDrawing& drawing) const {
  const double scale = (m_mapping.ScaleX() + m_mapping.ScaleY()) / 2;
  if (const auto* fill = std::get_if<standin::FillRecord>(&drawing)) return PathRows(fill->path, kRounding);
  if (const auto* stroke = std::get_if<standin::StrokeRecord>(&drawing)) {
    const double width = std::min(stroke->style.width * scale, kWidestLine);
    // A width of 2 pixels and a miter limit of 10 give a margin of 2 * 10 + 4 = 24 rows. The lower
    // bound of 2 leaves room for the caps even when the miter limit is small. The upper bounds
    // match those in Stroke and have to change together with them.
    return PathRows(stroke->path, width * std::clamp(stroke->style.miterLimit, 2.0, 100.0) + kRounding);
  }
  if (const auto* text = std::get_if<standin::TextRecord>(&drawing)) {
    const double em = std::clamp(text->size * m_mapping.ScaleY(), 0.0, double(kLargestEm));
    const DevicePoint origin = m_mapping.Map(text->origin);
    const DevicePoint baseline = m_mapping.MapVector(1, 0);
    // The length is counted in bytes, which is never fewer than the characters. With an em of 10
    // and 5 bytes, a level baseline reaches 30 rows and any other 3 * 10 * 7 = 210.
    const double reach = baseline.y == 0 ? 3 * em : 3 * em * (static_cast<double>(text->text.size()) + 2);
    return Rows{origin.y - reach - kRounding, origin.y + reach + kRounding};
  }
  const standin::PageMatrix& m = std::get<standin::ImageRecord>(drawing).placement;
  // The placement's corners are where the matrix puts those of the unit square. Their order does
  // not matter, as PathRows looks at the points and not at the verbs.
  standin::PagePath corners;
  corners.MoveTo({m.e, m.f});
  corners.LineTo({m.e + m.a, m.f + m.b});
  corners.LineTo({m.e + m.c, m.f + m.d});
  corners.LineTo({m.e + m.a + m.c, m.f + m.b + m.d});
  return PathRows(corners, kRounding);
}

PagePlayer::Rows PagePlayer::PathRows(const standin::PagePath& path, double pad) const {
  // Starts inverted so that the first point sets both ends. A path without points stays that way
  // and meets no strip.
  Rows rows{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const standin::PagePoint& point : path.points) {
    const double y = m_mapping.Map(point).y;
    rows.first = std::min(rows.first, y);
    rows.last = std::max(rows.last, y);
  }
  // A coordinate that is not a number meets every strip, as it meets the band.
  if (std::isnan(rows.first) || std::isnan(rows.last) || std::isnan(pad)) {
    return Rows{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  }
  return Rows{rows.first - pad, rows.last + pad};
}

// Whatever is not one of the first three kinds is taken as a picture, and std::get throws if it is
// something else, so a new kind of drawing needs a branch here and in RowsOf.
BOOL PagePlayer::Draw(const standin::PageDrawing& drawing, CLIPOBJ* pco, const RECTL& visible) {
  if (const auto* fill = std::get_if<standin::FillRecord>(&drawing)) return Fill(*fill, pco);
  if (const auto* stroke = std::get_if<standin::StrokeRecord>(&drawing)) return Stroke(*stroke, pco);
  if (const auto* text = std::get_if<standin::TextRecord>(&drawing)) return Text(*text, pco);
  const auto& picture = std::get<standin::ImageRecord>(drawing);
  return PicturePainter(m_target.surface, m_resources->pictures, m_mapping).Paint(picture, visible, pco);
}

BOOL PagePlayer::Fill(const standin::FillRecord& fill, CLIPOBJ* pco) {
  OwnedPath path(m_mapping.CreatePathObj(fill.path));
  // An empty path has nothing to fill and is no failure; a missing path object for any other path
  // is reported as a refused call.
  if (!path) return fill.path.Empty();
  OwnedBrush brush(standin::CreateSolidBrushObj(DeviceColor(fill.color)));
  if (!brush) return FALSE;
  const FLONG mode = fill.rule == standin::FillRule::Winding ? FP_WINDINGMODE : FP_ALTERNATEMODE;
  return standin::DispatchFillPath(m_target.surface, path.get(), pco, brush.get(), nullptr, kCopyPen, mode);
}

BOOL PagePlayer::Stroke(const standin::StrokeRecord& stroke, CLIPOBJ* pco) {
  OwnedPath path(m_mapping.CreatePathObj(stroke.path));
  if (!path) return stroke.path.Empty();
  OwnedBrush brush(standin::CreateSolidBrushObj(DeviceColor(stroke.color)));
  if (!brush) return FALSE;
  const double scale = (m_mapping.ScaleX() + m_mapping.ScaleY()) / 2;
  const double width = std::min(stroke.style.width * scale, kWidestLine);
  LINEATTRS attributes{};
  // Declared outside the branch because attributes points into it until the stroke call returns.
  std::vector<FLOAT_LONG> style;
  if (width < 1.0) {
    // Thinner than a device pixel: the device's thinnest line.
    attributes.elWidth.l = 1;
  } else {
    // Geometric lines take their width as a float in elWidth.e, while the thinnest line above uses
    // the integer member of the same union and ignores caps, joins and dashes.
    attributes.fl = LA_GEOMETRIC;
    attributes.elWidth.e = static_cast<FLOATL>(width);
    attributes.iEndCap = stroke.style.cap == standin::LineCap::Round    ? ENDCAP_ROUND
                         : stroke.style.cap == standin::LineCap::Square ? ENDCAP_SQUARE
                                                                        : ENDCAP_BUTT;
    attributes.iJoin = stroke.style.join == standin::LineJoin::Round   ? JOIN_ROUND
                       : stroke.style.join == standin::LineJoin::Bevel ? JOIN_BEVEL
                                                                       : JOIN_MITER;
    attributes.eMiterLimit = static_cast<FLOATL>(std::clamp(stroke.style.miterLimit, 1.0, 100.0));
    double period = 0;
    for (double dash : stroke.style.dashes) {
      FLOAT_LONG length{};
      // Dashes are scaled like the width, because no transform is passed to the stroke call. At a
      // scale of 2, a dash of 4 becomes 8 pixels.
      length.e = static_cast<FLOATL>(std::clamp(dash * scale, 0.0, kWidestLine));
      period += length.e;
      style.push_back(length);
    }
    // Dashes finer than the device's pixels would only be a grey solid line made of millions of
    // pieces: the line is drawn solid.
    if (period < kFinestDashPeriod) style.clear();
    // An empty pattern, whether none was given or it was cleared as too fine, leaves LA_STYLED
    // unset, so the line is solid.
    if (!style.empty()) {
      attributes.fl |= LA_STYLED;
      attributes.cstyle = static_cast<ULONG>(style.size());
      attributes.pstyle = style.data();
    }
  }
  return standin::DispatchStrokePath(m_target.surface, path.get(), pco, nullptr, brush.get(), nullptr, &attributes,
                                     kCopyPen);
}

BOOL PagePlayer::Text(const standin::TextRecord& text, CLIPOBJ* pco) {
  const std::u16string wide = Utf16Of(text.text);
  // At a vertical scale of 2, a size of 12 gives an em of 24 pixels. A negative size is raised to
  // 0, which the next test treats as nothing to draw.
  const LONG emHeight =
      static_cast<LONG>(std::lround(std::clamp(text.size * m_mapping.ScaleY(), 0.0, double(kLargestEm))));
  if (wide.empty() || emHeight < 1) return TRUE;
  // The text's baseline as the world transform lays it on the device, which turns the glyphs too.
  const DevicePoint baseline = m_mapping.MapVector(1, 0);
  // Device rows grow downwards while the angle runs counter-clockwise, hence the minus sign. The
  // result is in tenths of a degree: a baseline pointing straight up, (0, -1), gives 900.
  const auto orientation = static_cast<LONG>(std::lround(std::atan2(-baseline.y, baseline.x) * 1800 / M_PI));
  // The font belongs to the resources and is shared by later records, so it is not released here.
  FONTOBJ* font = m_resources->Font(text.fontFile, emHeight, m_target.dpiY, orientation);
  if (font == nullptr) return FALSE;
  const DevicePoint origin = m_mapping.Map(text.origin);
  OwnedStr string(standin::CreateStrObj(
      font, wide.c_str(), static_cast<ULONG>(wide.size()),
      POINTL{static_cast<LONG>(std::lround(origin.x)), static_cast<LONG>(std::lround(origin.y))}, TRUE));
  if (!string) return FALSE;
  OwnedBrush brush(standin::CreateSolidBrushObj(DeviceColor(text.color)));
  if (!brush) return FALSE;
  return standin::DispatchTextOut(m_target.surface, string.get(), font, pco, nullptr, nullptr, brush.get(), nullptr,
                                  nullptr, kCopyPen);
}
