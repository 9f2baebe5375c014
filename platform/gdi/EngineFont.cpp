/*
 * Opens a font file as a FreeType face and serves glyphs and metrics from it in the engine's
 * structures. Create sets up the size, turn and metrics and then hands the font to a registry,
 * through which the FONTOBJ entry points find it again. Glyph loads an outline, applies the
 * simulations and the turn, and caches it as a path or a 1-bit bitmap. The face has a single glyph
 * slot that each load overwrites, so Glyph and Advance hold the font's mutex; a separate
 * process-wide lock covers opening and closing faces.
 */
#include "EngineFont.h"

#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <new>

#include "HandleRegistry.h"
#include "standin/GdiEngine.h"

namespace {

HandleRegistry<EngineFont>& Fonts() {
  static HandleRegistry<EngineFont> fonts;
  return fonts;
}

// Source of iUniq and iTTUniq. It is atomic so that fonts created on different threads get
// different numbers.
std::atomic<ULONG> g_nextUniq{1};

// One FreeType library for the process; faces are created and dropped under its lock.
std::mutex& LibraryMutex() {
  static std::mutex mutex;
  return mutex;
}

// Initialised once, on first use. If that fails the result stays null and Create refuses every
// font.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library created = nullptr;
    return FT_Init_FreeType(&created) == 0 ? created : nullptr;
  }();
  return library;
}

// Rounds 26.6 to the nearest pixel by adding half a pixel (32) before the shift: 90 (about 1.4)
// gives 1 and 100 (about 1.6) gives 2.
LONG Pixels26_6(FT_Pos v) { return static_cast<LONG>((v + 32) >> 6); }

// 26.6 with y up to 28.4 with y down.
POINTFIX ToFix(const FT_Vector* v) { return POINTFIX{static_cast<FIX>(v->x >> 2), static_cast<FIX>(-(v->y >> 2))}; }

// State shared by the outline callbacks. last is the current point, and an x of INT32_MIN means
// that no contour has begun.
struct OutlineSink {
  PATHOBJ* path;
  POINTFIX last;
};

// FreeType reports where a contour starts but not where it ends, so each new start closes the
// figure before it. In all four callbacks a non-zero return stops the decomposition.
int MoveTo(const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  if (sink->last.x != INT32_MIN) PATHOBJ_bCloseFigure(sink->path);
  sink->last = ToFix(to);
  return PATHOBJ_bMoveTo(sink->path, sink->last) ? 0 : 1;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  sink->last = ToFix(to);
  return PATHOBJ_bPolyLineTo(sink->path, &sink->last, 1) ? 0 : 1;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  // For x, a start of 0, control of 30 and end of 60 give cubic control points at 20 and 40.
  const POINTFIX p0 = sink->last, c = ToFix(control), p3 = ToFix(to);
  // A quadratic piece as the cubic with control points two thirds of the way to its control point.
  POINTFIX pts[3] = {{p0.x + 2 * (c.x - p0.x) / 3, p0.y + 2 * (c.y - p0.y) / 3},
                     {p3.x + 2 * (c.x - p3.x) / 3, p3.y + 2 * (c.y - p3.y) / 3},
                     p3};
  sink->last = p3;
  return PATHOBJ_bPolyBezierTo(sink->path, pts, 3) ? 0 : 1;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  POINTFIX pts[3] = {ToFix(c1), ToFix(c2), ToFix(to)};
  // The end point has to be kept, since a conic piece that follows starts from it.
  sink->last = pts[2];
  return PATHOBJ_bPolyBezierTo(sink->path, pts, 3) ? 0 : 1;
}

}  // namespace

EngineFont::~EngineFont() {
  for (auto& entry : m_glyphs) {
    if (entry.second->path != nullptr) EngDeletePath(entry.second->path);
  }
  // FT_Done_Face changes the library's list of faces, hence the shared lock. The face goes before
  // m_fileBytes, which it may still be reading from.
  std::lock_guard<std::mutex> lock(LibraryMutex());
  if (m_face != nullptr) FT_Done_Face(m_face);
}

EngineFont* EngineFont::FromObject(FONTOBJ* pfo) { return Fonts().Find(pfo); }

// Until Adopt takes it, the font belongs to the local pointer, so each early return also destroys
// a half-built font and its face.
FONTOBJ* EngineFont::Create(const char* fontFile, LONG emHeight, FLONG flSimulations, LONG dpi, LONG orientation) {
  if (fontFile == nullptr || emHeight <= 0 || Library() == nullptr) return nullptr;
  std::unique_ptr<EngineFont> font(new (std::nothrow) EngineFont());
  if (!font) return nullptr;
  // Brings any angle into 0 to 3599, negative ones included: -900 becomes 2700 and 4500 becomes
  // 900.
  font->m_orientation = (orientation % 3600 + 3600) % 3600;
  // Quarter turns exactly, so that a turned glyph is its upright one's pixels turned.
  switch (font->m_orientation) {
    case 0:
      break;
    case 900:
      font->m_cos = 0, font->m_sin = 1;
      break;
    case 1800:
      font->m_cos = -1, font->m_sin = 0;
      break;
    case 2700:
      font->m_cos = 0, font->m_sin = -1;
      break;
    default: {
      // The angle is in tenths of a degree, so 1800 is pi: 450 gives pi / 4.
      const double radians = font->m_orientation * std::acos(-1.0) / 1800;
      font->m_cos = std::cos(radians), font->m_sin = std::sin(radians);
    }
  }
  // FreeType matrices are 16.16 fixed point, where 1 is 0x10000.
  const auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 0x10000)); };
  // A counter-clockwise turn with y up: at 900 the point (1, 0) goes to (0, 1).
  font->m_turn = FT_Matrix{fixed(font->m_cos), fixed(-font->m_sin), fixed(font->m_sin), fixed(font->m_cos)};
  font->m_fileBytes = FontFileBytes::Of(fontFile);
  {
    // This lock ends with the block, before a failed font is destroyed. The destructor takes the
    // same mutex, which is not recursive.
    std::lock_guard<std::mutex> lock(LibraryMutex());
    // FreeType does not copy a memory font, so the font keeps the bytes for as long as the face.
    // Without bytes the face is opened from the path.
    const FT_Error error = font->m_fileBytes
                               ? FT_New_Memory_Face(Library(), font->m_fileBytes->data(),
                                                    static_cast<FT_Long>(font->m_fileBytes->size()), 0, &font->m_face)
                               : FT_New_Face(Library(), fontFile, 0, &font->m_face);
    if (error != 0) return nullptr;
  }
  if (FT_Set_Pixel_Sizes(font->m_face, 0, static_cast<FT_UInt>(emHeight)) != 0) return nullptr;
  const FT_Size_Metrics& metrics = font->m_face->size->metrics;
  font->m_ascent = Pixels26_6(metrics.ascender);
  // FreeType's descender is negative below the baseline; m_descent holds it as a positive
  // distance.
  font->m_descent = -Pixels26_6(metrics.descender);
  FONTOBJ& fo = font->m_fo;
  fo.iUniq = g_nextUniq.fetch_add(1);
  fo.iFace = 1;
  fo.cxMax = static_cast<ULONG>(Pixels26_6(metrics.max_advance));
  // Only the bold and italic bits are taken from the caller, so other bits cannot alter the font
  // type.
  fo.flFontType = FO_TYPE_TRUETYPE | (flSimulations & (FO_SIM_BOLD | FO_SIM_ITALIC));
  fo.iTTUniq = fo.iUniq;
  fo.sizLogResPpi = SIZE{dpi, dpi};
  fo.ulStyleSize = static_cast<ULONG>(emHeight);
  IFIMETRICS& ifi = font->m_ifi;
  ifi.cjThis = sizeof(IFIMETRICS);
  ifi.flInfo = FM_INFO_TECH_TRUETYPE | FM_INFO_ARB_XFORMS | FM_INFO_1BPP | FM_INFO_RETURNS_OUTLINES |
               FM_INFO_RETURNS_BITMAPS | FM_INFO_RIGHT_HANDED;
  ifi.usWinWeight = (flSimulations & FO_SIM_BOLD) != 0 ? 700 : 400;
  // The metrics from here down are in the font's design units, unlike m_ascent and m_descent,
  // which are pixels at the chosen size.
  ifi.fwdUnitsPerEm = static_cast<FWORD>(font->m_face->units_per_EM);
  ifi.fwdWinAscender = static_cast<FWORD>(font->m_face->ascender);
  ifi.fwdWinDescender = static_cast<FWORD>(-font->m_face->descender);
  ifi.fwdMaxCharInc = static_cast<FWORD>(font->m_face->max_advance_width);
  ifi.fwdUnderscoreSize = static_cast<FWORD>(font->m_face->underline_thickness);
  ifi.fwdUnderscorePosition = static_cast<FWORD>(font->m_face->underline_position);
  ifi.ptlBaseline = POINTL{1, 0};
  ifi.ptlAspect = POINTL{1, 1};
  ifi.ptlCaret = POINTL{0, 1};
  // y runs up in this box, so top takes yMax and bottom yMin.
  ifi.rclFontBox = RECTL{static_cast<LONG>(font->m_face->bbox.xMin), static_cast<LONG>(font->m_face->bbox.yMax),
                         static_cast<LONG>(font->m_face->bbox.xMax), static_cast<LONG>(font->m_face->bbox.yMin)};
  ifi.wcFirstChar = 0x20;
  ifi.wcLastChar = 0xFFFF;
  ifi.wcDefaultChar = u'?';
  ifi.wcBreakChar = u' ';
  EngineFont* adopted = Fonts().Adopt(std::move(font));
  return adopted != nullptr ? adopted->Object() : nullptr;
}

bool EngineFont::Delete(FONTOBJ* pfo) { return Fonts().Destroy(pfo); }

// A character the face does not map gives 0, the index of the missing glyph.
HGLYPH EngineFont::GlyphOf(WCHAR wc) const { return FT_Get_Char_Index(m_face, wc); }

LONG EngineFont::Advance(HGLYPH hg) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The entry goes in as 0 before the load, so a glyph that fails to load is remembered as having
  // no advance and is not tried again.
  const auto [known, added] = m_advances.try_emplace(hg, 0);
  if (!added) return known->second;
  if (FT_Load_Glyph(m_face, hg, FT_LOAD_DEFAULT) != 0) return 0;
  LONG advance = Pixels26_6(m_face->glyph->advance.x);
  // Matches the one pixel that LoadOutline adds to bold outlines.
  if ((m_fo.flFontType & FO_SIM_BOLD) != 0) advance += 1;
  known->second = advance;
  return advance;
}

POINTL EngineFont::AlongBaseline(double distance) const {
  // The sine is negated because y runs down: at 900 a distance of 10 moves by (0, -10), straight
  // up.
  return POINTL{static_cast<LONG>(std::lround(distance * m_cos)), static_cast<LONG>(std::lround(-distance * m_sin))};
}

// Turns the four corners and takes the upright box around them, rounded outwards so that no
// fraction of a pixel is lost. At 900 the box (0, -10, 20, 0) becomes (-10, -20, 0, 0).
RECTL EngineFont::TurnedBox(const RECTL& box) const {
  if (m_orientation == 0) return box;
  // Starts inside out, so the first corner sets all four sides.
  RECTL turned{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const POINTL corner : {POINTL{box.left, box.top}, POINTL{box.right, box.top}, POINTL{box.left, box.bottom},
                              POINTL{box.right, box.bottom}}) {
    // Counter-clockwise on a surface whose y runs down.
    const double x = corner.x * m_cos + corner.y * m_sin, y = -corner.x * m_sin + corner.y * m_cos;
    turned.left = std::min(turned.left, static_cast<LONG>(std::floor(x)));
    turned.top = std::min(turned.top, static_cast<LONG>(std::floor(y)));
    turned.right = std::max(turned.right, static_cast<LONG>(std::ceil(x)));
    turned.bottom = std::max(turned.bottom, static_cast<LONG>(std::ceil(y)));
  }
  return turned;
}

// Leaves the finished outline in the face's glyph slot. The caller must hold m_mutex and use the
// outline before the next load replaces it.
bool EngineFont::LoadOutline(HGLYPH hg) {
  if (FT_Load_Glyph(m_face, hg, FT_LOAD_NO_BITMAP) != 0 || m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return false;
  }
  FT_Outline* outline = &m_face->glyph->outline;
  // The slant and the extra weight are applied to the upright glyph and the turn comes last.
  // Turning first would shear along the surface's x axis instead of the baseline.
  if ((m_fo.flFontType & FO_SIM_ITALIC) != 0) {
    const FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
    FT_Outline_Transform(outline, &shear);
  }
  // 64 is one pixel in 26.6.
  if ((m_fo.flFontType & FO_SIM_BOLD) != 0) FT_Outline_Embolden(outline, 64);
  if (m_orientation != 0) FT_Outline_Transform(outline, &m_turn);
  return true;
}

// Caches by glyph and mode, so a glyph asked for both as bits and as a path has two entries. The
// returned pointer stays valid until the font is destroyed, because entries are not removed
// earlier and the map holds them by pointer.
GLYPHDATA* EngineFont::Glyph(HGLYPH hg, ULONG iMode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A glyph is kept only once it is whole: a face whose tables break a load or a rendering leaves
  // no entry behind.
  const auto known = m_glyphs.find({hg, iMode});
  if (known != m_glyphs.end()) return &known->second->data;
  if (!LoadOutline(hg)) return nullptr;
  auto cached = std::make_unique<Cached>();
  cached->data.hg = hg;
  // From 26.6 to 28.4: an advance of 10 pixels goes from 640 to 160. The turn changes only the
  // outline, so this stays the distance along the baseline.
  cached->data.fxD = static_cast<FIX>(m_face->glyph->advance.x >> 2);
  if (iMode == FO_PATHOBJ) {
    cached->path = EngCreatePath();
    OutlineSink sink{cached->path, POINTFIX{INT32_MIN, INT32_MIN}};
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (cached->path == nullptr || FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &sink) != 0) {
      // The destructor deletes only paths that reached the map, so this one has to go here.
      if (cached->path != nullptr) EngDeletePath(cached->path);
      return nullptr;
    }
    // Closes the last contour, which no further MoveTo will close. A glyph without contours, such
    // as a space, has nothing to close.
    if (sink.last.x != INT32_MIN) PATHOBJ_bCloseFigure(cached->path);
    cached->def.ppo = cached->path;
  } else {
    // Rendering replaces the outline in the slot with a bitmap, one bit per pixel.
    if (FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO) != 0) return nullptr;
    const FT_Bitmap& bitmap = m_face->glyph->bitmap;
    const LONG cx = static_cast<LONG>(bitmap.width), cy = static_cast<LONG>(bitmap.rows);
    // Rows are packed to whole bytes: 10 pixels take 2.
    const size_t rowBytes = (static_cast<size_t>(cx) + 7) / 8;
    // Room for the header up to aj and then the rows, with at least one byte for an empty glyph.
    cached->bits.assign(offsetof(GLYPHBITS, aj) + std::max<size_t>(rowBytes * cy, 1), 0);
    auto* gb = reinterpret_cast<GLYPHBITS*>(cached->bits.data());
    // bitmap_top counts up from the baseline to the top row, so it is negated for a y that runs
    // down.
    gb->ptlOrigin = POINTL{m_face->glyph->bitmap_left, -m_face->glyph->bitmap_top};
    gb->sizlBitmap = SIZEL{cx, cy};
    for (LONG y = 0; y < cy; ++y) {
      // Copied row by row because FreeType's pitch can be wider than the packed row.
      std::memcpy(gb->aj + y * rowBytes, bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, rowBytes);
    }
    cached->def.pgb = gb;
    cached->data.rclInk = RECTL{gb->ptlOrigin.x, gb->ptlOrigin.y, gb->ptlOrigin.x + cx, gb->ptlOrigin.y + cy};
  }
  cached->data.gdf = cached->def;
  // Taken before the move, which passes on ownership but leaves the record at the same address.
  GLYPHDATA* data = &cached->data;
  m_glyphs.emplace(std::make_pair(hg, iMode), std::move(cached));
  return data;
}

extern "C" {

// Serves one glyph per call: whatever cGlyph is, only the first handle is read and the result is 1
// or 0.
ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg, PVOID* ppvGlyph) {
  EngineFont* font = EngineFont::FromObject(pfo);
  if (font == nullptr || phg == nullptr || ppvGlyph == nullptr || cGlyph == 0 ||
      (iMode != FO_GLYPHBITS && iMode != FO_PATHOBJ)) {
    return 0;
  }
  GLYPHDATA* data = font->Glyph(*phg, iMode);
  if (data == nullptr) return 0;
  *ppvGlyph = data;
  return 1;
}

IFIMETRICS* APIENTRY FONTOBJ_pifi(FONTOBJ* pfo) {
  EngineFont* font = EngineFont::FromObject(pfo);
  return font != nullptr ? font->Metrics() : nullptr;
}

XFORMOBJ* APIENTRY FONTOBJ_pxoGetXform(FONTOBJ*) { return nullptr; }

void APIENTRY FONTOBJ_vGetInfo(FONTOBJ* pfo, ULONG cjSize, FONTINFO* pfi) {
  // A buffer too small for the whole record is left untouched.
  if (pfi == nullptr || cjSize < sizeof(FONTINFO)) return;
  *pfi = FONTINFO{};
  pfi->cjThis = sizeof(FONTINFO);
  // For an unknown font the record stays zeroed apart from its size.
  if (EngineFont::FromObject(pfo) != nullptr) pfi->cGlyphsSupported = 0xFFFF;
}

}  // extern "C"

namespace standin {

FONTOBJ* CreateFontObj(const char* fontFile, LONG emHeight, FLONG flSimulations, LONG dpi, LONG orientation) {
  return EngineFont::Create(fontFile, emHeight, flSimulations, dpi, orientation);
}

const char* DefaultFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

void DeleteFontObj(FONTOBJ* pfo) { EngineFont::Delete(pfo); }

}  // namespace standin
