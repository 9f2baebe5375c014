/*
 * Turns the drawing calls poppler makes for a page into records handed to m_page. startPage resets
 * the per-page state, the drawing callbacks build paths, text or images in page points, and Add
 * passes them on with the clip in force. Clip and soft mask follow the save and restore calls,
 * while a stack of groups tells whether the content belongs to the page or to a soft mask.
 * Transparent drawing is recorded opaque and its area gathered in m_transparent. The first failure
 * ends the recording: later callbacks add nothing more to the page.
 */
#include "PdfRecordingDevice.h"

#include <Gfx.h>
#include <GfxFont.h>
#include <GfxState.h>
#include <Stream.h>

#include <algorithm>
#include <cmath>

#include "JobInputTexts.h"

namespace {

// The file's numbers for line caps and joins (0 is butt cap, miter join).
constexpr int kRoundCap = 1, kSquareCap = 2;
constexpr int kRoundJoin = 1, kBevelJoin = 2;

// poppler's colour components are fixed point with 0x10000 as full intensity, so colToByte gives
// 255 for 0x10000 and 128 for 0x8000.
standin::PageColor ColorOf(const GfxRGB& rgb) {
  return standin::PageColor{colToByte(rgb.r), colToByte(rgb.g), colToByte(rgb.b)};
}

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// The box of points, each widened by reach.
PageBox BoxOf(const std::vector<standin::PagePoint>& points, double reach) {
  // No points give a default box, returned before the widening, so that reach cannot make an area
  // out of nothing.
  if (points.empty()) return PageBox{};
  PageBox box{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const standin::PagePoint& p : points) {
    box = PageBox{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  return PageBox{box.left - reach, box.top - reach, box.right + reach, box.bottom + reach};
}

// The corners of a rectangle of user space (x0, y0, x1, y1) on the page.
std::vector<standin::PagePoint> CornersOf(GfxState* state, const double* rectangle) {
  std::vector<standin::PagePoint> corners;
  // All four corners are transformed, since under a rotation or skew two opposite ones would not
  // bound the rectangle. A corner that is not finite is dropped and the others still count.
  for (const double x : {rectangle[0], rectangle[2]}) {
    for (const double y : {rectangle[1], rectangle[3]}) {
      standin::PagePoint p;
      state->transform(x, y, &p.x, &p.y);
      if (Finite(p.x, p.y)) corners.push_back(p);
    }
  }
  return corners;
}

// The current path in points on the page; empty when any point is not a number.
standin::PagePath PathOf(GfxState* state) {
  // Each subpath becomes a MoveTo, its lines and curves, and a Close where it is closed. Callers
  // take the empty path as nothing to draw, which covers a missing path as well as one with a bad
  // coordinate.
  standin::PagePath path;
  const GfxPath* source = state->getPath();
  if (source == nullptr) return path;
  auto at = [state](const GfxSubpath* sub, int i) {
    standin::PagePoint p;
    state->transform(sub->getX(i), sub->getY(i), &p.x, &p.y);
    return p;
  };
  for (int s = 0; s < source->getNumSubpaths(); ++s) {
    const GfxSubpath* sub = source->getSubpath(s);
    const int n = sub->getNumPoints();
    if (n < 1) continue;
    path.MoveTo(at(sub, 0));
    for (int i = 1; i < n;) {
      // A curve takes three points: two controls and the end. With n = 4 and the flag set at point
      // 1, points 1, 2 and 3 form one curve and i becomes 4. The test on i + 2 keeps the reads
      // within the subpath; a flagged point with too few after it becomes a line.
      if (sub->getCurve(i) && i + 2 < n) {
        path.BezierTo(at(sub, i), at(sub, i + 1), at(sub, i + 2));
        i += 3;
      } else {
        path.LineTo(at(sub, i));
        ++i;
      }
    }
    if (sub->isClosed()) path.Close();
  }
  // Checked once the path is complete, because one coordinate that is infinite or not a number
  // voids the whole path rather than leaving a distorted part of it.
  for (const standin::PagePoint& p : path.points) {
    if (!Finite(p.x, p.y)) return standin::PagePath{};
  }
  return path;
}

// Encodes code points as UTF-8 in one to four bytes by size. U+20AC takes the three-byte branch:
// 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. Values from 0x110000 up lie outside Unicode
// and add no bytes.
std::string Utf8Of(const Unicode* u, int uLen) {
  std::string out;
  for (int i = 0; i < uLen; ++i) {
    const Unicode c = u[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x110000) {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

// The budget is held by reference and xref as a plain pointer, so both must outlive the device.
PdfRecordingDevice::PdfRecordingDevice(const standin::OpenOptions& options, PictureBudget& budget, XRef* xref)
    : m_budget(budget), m_xref(xref), m_page(options), m_glyphs(std::make_unique<GlyphOutliner>()) {}

PdfRecordingDevice::~PdfRecordingDevice() = default;

standin::Page PdfRecordingDevice::TakePage() { return m_page.Take(); }

// Keeps the first failure, so that a later one caused by it does not hide the reason. Failed()
// looks at the text itself: an empty one does not stop the recording.
void PdfRecordingDevice::Fail(const std::string& failure) {
  if (m_failure.empty()) m_failure = failure;
}

// Searches the whole stack, not just its top: an ordinary group nested in a soft mask's group,
// held as {true, false}, is still part of the mask.
bool PdfRecordingDevice::DrawsThePage() const {
  return std::find(m_groups.begin(), m_groups.end(), true) == m_groups.end();
}

// The one way into the page for fills, strokes, text and images. Drawing inside a soft mask's
// group is dropped but reported as true, since leaving it out is no failure.
bool PdfRecordingDevice::Add(standin::PageDrawing drawing) {
  std::string error;
  if (Failed()) return false;
  if (!DrawsThePage()) return true;
  if (!m_page.Add(std::move(drawing), m_clip, error)) {
    Fail(error);
    return false;
  }
  return true;
}

// Clears what belongs to one page, so that an unbalanced save, group or text object cannot leak
// into the next. m_failure is left alone: once failed, the device stays failed across pages.
// Without a state the page starts with size 0 by 0.
void PdfRecordingDevice::startPage(int, GfxState* state, XRef*) {
  m_page.Start(state != nullptr ? state->getPageWidth() : 0, state != nullptr ? state->getPageHeight() : 0);
  m_clip = -1;
  m_softMasked = false;
  m_saved.clear();
  m_groups.clear();
  m_transparent = PageBox{};
  m_textClip = standin::PagePath{};
  m_clipsText = false;
}

// Must be called before the drawing is handed to Add, while the caller still holds the points its
// box is made from.
void PdfRecordingDevice::NoteTransparency(GfxState* state, double alpha, const PageBox& box) {
  // Written as !(alpha < 1) so that an alpha that is not a number counts as opaque. An opaque
  // drawing in normal mode still counts when a soft mask is in force.
  if (!DrawsThePage() || (!(alpha < 1) && state->getBlendMode() == gfxBlendNormal && !m_softMasked)) return;
  double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  state->getClipBBox(&clipLeft, &clipTop, &clipRight, &clipBottom);
  // Cut to the bounds of the clip, so that no more than the visible part is flattened: a box from
  // 0 to 200 under a clip from 50 to 100 adds 50 to 100.
  const PageBox seen{std::max(box.left, clipLeft), std::max(box.top, clipTop), std::min(box.right, clipRight),
                     std::min(box.bottom, clipBottom)};
  m_transparent = m_transparent.With(seen);
}

// The clip and the soft mask flag are part of the graphics state, so they are saved together and
// come back together in restoreState.
void PdfRecordingDevice::saveState(GfxState*) { m_saved.push_back(Saved{m_clip, m_softMasked}); }

void PdfRecordingDevice::restoreState(GfxState*) {
  // A restore without a matching save leaves clip and mask as they are; back() on the empty vector
  // would be undefined.
  if (m_saved.empty()) return;
  m_clip = m_saved.back().clip;
  m_softMasked = m_saved.back().softMasked;
  m_saved.pop_back();
}

// Nothing to keep here: drawChar takes the font from the state for every glyph.
void PdfRecordingDevice::updateFont(GfxState*) {}

void PdfRecordingDevice::AddFill(GfxState* state, standin::FillRule rule) {
  standin::PagePath path = PathOf(state);
  // A path that is missing, empty or has a bad coordinate ends here, before any transparency is
  // noted for it.
  if (path.Empty()) return;
  GfxRGB rgb;
  state->getFillRGB(&rgb);
  NoteTransparency(state, state->getFillOpacity(), BoxOf(path.points, 0));
  // Last, because the path is moved into the record and its points were needed for the box above.
  Add(standin::FillRecord{std::move(path), rule, ColorOf(rgb)});
}

void PdfRecordingDevice::fill(GfxState* state) { AddFill(state, standin::FillRule::Winding); }

void PdfRecordingDevice::eoFill(GfxState* state) { AddFill(state, standin::FillRule::Alternate); }

void PdfRecordingDevice::stroke(GfxState* state) { AddStroke(state, PathOf(state)); }

// Shared by stroke and by drawChar, which passes glyph outlines. The path must already be in page
// points; the pen comes from the graphics state.
void PdfRecordingDevice::AddStroke(GfxState* state, standin::PagePath path) {
  if (path.Empty()) return;
  GfxRGB rgb;
  state->getStrokeRGB(&rgb);
  standin::StrokeStyle style;
  style.width = state->getTransformedLineWidth();
  // Falls back to width 0 instead of dropping the stroke. It also keeps the box computed from the
  // width below finite and not inverted.
  if (!std::isfinite(style.width) || style.width < 0) style.width = 0;
  style.cap = state->getLineCap() == kRoundCap    ? standin::LineCap::Round
              : state->getLineCap() == kSquareCap ? standin::LineCap::Square
                                                  : standin::LineCap::Butt;
  style.join = state->getLineJoin() == kRoundJoin   ? standin::LineJoin::Round
               : state->getLineJoin() == kBevelJoin ? standin::LineJoin::Bevel
                                                    : standin::LineJoin::Miter;
  // A miter limit below 1 has no meaning, so it is raised to 1; one that is not finite becomes 10,
  // the default in PDF. With width 2 and limit 10 the transparency box below reaches 2 * 10 / 2 +
  // 1 = 11 points beyond the path.
  style.miterLimit = std::isfinite(state->getMiterLimit()) ? std::max(1.0, state->getMiterLimit()) : 10;
  double phase = 0;
  const std::vector<double>& dashes = state->getLineDash(&phase);
  // Dash lengths are in user space: scaled like the line's width.
  const double scale = state->transformWidth(1.0);
  // At most 64 dash entries are kept, which bounds the style's size whatever the file asks for. An
  // entry that is negative or not finite is kept as 0 rather than skipped, so that dashes and gaps
  // keep alternating in step.
  for (size_t i = 0; i < dashes.size() && i < 64; ++i) {
    const double length = dashes[i] * scale;
    style.dashes.push_back(std::isfinite(length) && length > 0 ? length : 0);
  }
  // A miter reaches at most its limit times half the width from the path.
  NoteTransparency(state, state->getStrokeOpacity(), BoxOf(path.points, style.width * style.miterLimit / 2 + 1));
  // The path and style are moved away here, so the box above has to be computed first.
  Add(standin::StrokeRecord{std::move(path), std::move(style), ColorOf(rgb)});
}

void PdfRecordingDevice::AddClip(GfxState* state, standin::FillRule rule) {
  std::string error;
  // Clips set while a soft mask is drawn are left out, as its drawings are, so m_clip keeps
  // describing the page.
  if (Failed() || !DrawsThePage()) return;
  // The path is passed on even when PathOf returns it empty, unlike in AddFill: an empty clip
  // still restricts what follows. m_clip is both the clip in force and the one replaced, and
  // restoreState brings the earlier value back.
  if (!m_page.AddClip(standin::ClipPath{PathOf(state), rule}, m_clip, m_clip, error)) Fail(error);
}

void PdfRecordingDevice::clip(GfxState* state) { AddClip(state, standin::FillRule::Winding); }

void PdfRecordingDevice::eoClip(GfxState* state) { AddClip(state, standin::FillRule::Alternate); }

// A clip to the outline of a stroke is kept as no clip: the stroke's own drawing follows.
void PdfRecordingDevice::clipToStrokePath(GfxState*) {}

// The tiles as poppler would draw them, each a form at its step from the first, stopped as soon
// as the page is refused; a count of tiles beyond what the page may still hold is refused at once.
bool PdfRecordingDevice::tilingPatternFill(GfxState*, Gfx* gfx, Catalog*, GfxTilingPattern* tPat, const double* mat,
                                           int x0, int y0, int x1, int y1, double xStep, double yStep) {
  std::string error;
  // Widened to 64 bits before subtracting, since x1 - x0 could overflow an int. Each count stays
  // below 2^32, so their product fits in 64 bits. An empty or reversed range counts as 0.
  const std::uint64_t columns = x1 > x0 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(x1) - x0) : 0;
  const std::uint64_t rows = y1 > y0 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(y1) - y0) : 0;
  // True tells poppler that the pattern has been dealt with. It is returned after a failure too,
  // as false would make poppler paint the tiles by its own means.
  if (Failed()) return true;
  // Asked before the first tile is drawn, so that a huge count costs no work.
  if (!m_page.Expect(columns * rows, error)) {
    Fail(JobInputTexts::Text(JobInputText::PatternOfTiles, {std::to_string(columns * rows), error}));
    return true;
  }
  double m[6] = {mat[0], mat[1], mat[2], mat[3], mat[4], mat[5]};
  // drawForm runs the tile's content back through this device, which may fail at any tile, so both
  // loops test Failed() again.
  for (int y = y0; y < y1 && !Failed(); ++y) {
    for (int x = x0; x < x1 && !Failed(); ++x) {
      const double tx = x * xStep, ty = y * yStep;
      // The step is taken in pattern space and carried through mat; the other four entries stay
      // the same. For tile x = 2, y = 0 with xStep 10, mat[0] = 1 and mat[4] = 5, m[4] is 25.
      m[4] = tx * mat[0] + ty * mat[2] + mat[4];
      m[5] = tx * mat[1] + ty * mat[3] + mat[5];
      gfx->drawForm(tPat->getContentStream(), tPat->getResDict(), m, tPat->getBBox());
    }
  }
  return true;
}

// Starts each text object with no clip outlines; drawChar gathers them and endTextObject applies
// them.
void PdfRecordingDevice::beginTextObject(GfxState*) {
  m_textClip = standin::PagePath{};
  m_clipsText = false;
}

// The glyphs a text object showed in a clip mode clip what follows it, within the clip in force.
void PdfRecordingDevice::endTextObject(GfxState*) {
  if (!m_clipsText) return;
  std::string error;
  // Taken out and reset before the early return below, so that the outlines are gone whether or
  // not the clip is added. The assignment after the move gives the member a known empty value.
  standin::PagePath outlines = std::move(m_textClip);
  m_textClip = standin::PagePath{};
  m_clipsText = false;
  if (Failed() || !DrawsThePage()) return;
  if (!m_page.AddClip(standin::ClipPath{std::move(outlines), standin::FillRule::Winding}, m_clip, m_clip, error)) {
    Fail(error);
  }
}

// The render mode's low bits: 0 fill, 1 stroke, 2 fill and stroke, 3 neither; 4 adds the clip.
void PdfRecordingDevice::drawChar(GfxState* state, double x, double y, double, double, double originX, double originY,
                                  CharCode code, int, const Unicode* u, int uLen) {
  const int render = state->getRender();
  // Not const, unlike the other two: it is cleared below once the fill has been recorded as text.
  // Mode 6, for example, fills, strokes and clips, while mode 7 just clips.
  bool fills = (render & 3) == 0 || (render & 3) == 2;
  const bool strokes = (render & 3) == 1 || (render & 3) == 2;
  const bool clips = (render & 4) != 0;
  if (Failed() || (!fills && !strokes && !clips)) return;  // invisible text
  // Set before the glyph is outlined. A text object whose clip-mode glyphs yield no outline
  // therefore still adds a clip, with an empty path, when it ends.
  if (clips) m_clipsText = true;
  const std::shared_ptr<GfxFont>& font = state->getFont();
  if (!font) return;
  double x0 = 0, y0 = 0, m11 = 0, m12 = 0, m21 = 0, m22 = 0;
  // The glyph's origin on the page, with the offset used for vertical writing taken off first.
  state->transform(x - originX, y - originY, &x0, &y0);
  state->getFontTransMat(&m11, &m12, &m21, &m22);
  // The font matrix does not include the horizontal scaling, which widens the glyph along its own
  // x axis and so applies to m11 and m12 alone.
  m11 *= state->getHorizScaling();
  m12 *= state->getHorizScaling();
  if (!Finite(x0, y0) || !Finite(m11, m12) || !Finite(m21, m22)) return;
  GfxRGB rgb;
  state->getFillRGB(&rgb);
  // True for text that is neither rotated, skewed, mirrored nor stretched; m22 is negative because
  // y runs downwards on the page. At 12 points m11 is 12 and m22 is -12. With 80% horizontal
  // scaling m11 is 9.6, the sum is -2.4, and the glyph goes the way of the outlines, as a text
  // record carries a single size.
  const bool upright =
      std::fabs(m12) < 1e-6 && std::fabs(m21) < 1e-6 && m11 > 0 && m22 < 0 && std::fabs(m11 + m22) < 1e-3 * m11;
  // A glyph lies within its em square of the origin, a substitute's text within a few.
  const double em = std::hypot(m21, m22);
  // Strokes are left to AddStroke, which notes its own box. With em = 12 and one character the box
  // runs 12 to the left, 36 to the right, 24 up and 12 down from the origin.
  if (fills) {
    NoteTransparency(state, state->getFillOpacity(),
                     PageBox{x0 - em, y0 - 2 * em, x0 + em * (2 + std::max(uLen, 1)), y0 + em});
  }
  if (fills && !strokes && !m_glyphs->Embedded(font, m_xref) && upright && uLen > 0) {
    // A font the file does not carry, only filled: text in the machine's font for it.
    Add(standin::TextRecord{Utf8Of(u, uLen), m_glyphs->SubstituteFile(font, m_xref), -m22, {x0, y0}, ColorOf(rgb)});
    // In a clip mode the outline is still needed for m_textClip, so the method goes on, with fills
    // cleared to keep the glyph from being painted twice.
    if (!clips) return;
    fills = false;
  }
  standin::PagePath outline;
  // A glyph without an outline, such as a space, adds nothing and is no failure.
  if (!m_glyphs->Outline(font, m_xref, code, u, uLen, outline) || outline.Empty()) return;
  for (standin::PagePoint& p : outline.points) {
    // Outline points are in units of the font size with y upwards. With m11 = 12, m22 = -12 and no
    // skew, the point (0.5, 0.7) lands at x0 + 6, y0 - 8.4.
    p = standin::PagePoint{x0 + m11 * p.x + m21 * p.y, y0 + m12 * p.x + m22 * p.y};
  }
  // Outlines beyond the points the page may still hold are not kept: the clip is refused at the end.
  if (clips && m_textClip.points.size() <= m_page.PointsLeft()) {
    m_textClip.verbs.insert(m_textClip.verbs.end(), outline.verbs.begin(), outline.verbs.end());
    m_textClip.points.insert(m_textClip.points.end(), outline.points.begin(), outline.points.end());
  }
  // Fill before stroke, so that the stroke lies on top. The fill copies the outline because the
  // stroke may still need it; the stroke comes last and can take it by move.
  if (fills) Add(standin::FillRecord{outline, standin::FillRule::Winding, ColorOf(rgb)});
  if (strokes) AddStroke(state, std::move(outline));
}

std::shared_ptr<standin::PageImage> PdfRecordingDevice::ReadImage(Stream* str, int width, int height,
                                                                  GfxImageColorMap* colorMap) {
  std::string error;
  if (Failed()) return nullptr;
  // The sizes come from the file, so they are tested for sign before the casts, and the budget
  // must admit them before any memory is reserved.
  if (width <= 0 || height <= 0 ||
      !m_budget.Admit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), error)) {
    Fail(error);
    return nullptr;
  }
  auto image = std::make_shared<standin::PageImage>();
  image->width = width;
  image->height = height;
  // resize fills with zeros, so pixels that are never written below stay black.
  image->rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  const int components = colorMap != nullptr ? colorMap->getNumPixelComps() : 1;
  const int bits = colorMap != nullptr ? colorMap->getBits() : 1;
  ImageStream pixels(str, width, components, bits);
  pixels.reset();
  std::uint8_t* out = image->rgb.data();
  for (int y = 0; y < height; ++y) {
    unsigned char* line = pixels.getLine();
    for (int x = 0; x < width; ++x, out += 3) {
      // Skips the pixel, not the loop's step: out still moves on by 3, so a missing line stays
      // black and the following rows keep their place.
      if (line == nullptr || colorMap == nullptr) continue;
      GfxRGB rgb;
      colorMap->getRGB(line + static_cast<size_t>(x) * static_cast<size_t>(components), &rgb);
      out[0] = colToByte(rgb.r);
      out[1] = colToByte(rgb.g);
      out[2] = colToByte(rgb.b);
    }
  }
  pixels.close();
  return image;
}

// Decodes the mask at its own size, then fills image.alpha at the size of the image, which must
// already be set. Without a colour map the mask is read as one-bit stencil samples, with one it is
// read as grey levels.
bool PdfRecordingDevice::ReadMask(Stream* maskStr, int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap,
                                  bool invert, standin::PageImage& image) {
  std::string error;
  if (maskWidth <= 0 || maskHeight <= 0 ||
      !m_budget.Admit(static_cast<std::uint64_t>(maskWidth), static_cast<std::uint64_t>(maskHeight), error)) {
    Fail(error.empty() ? JobInputTexts::Text(JobInputText::MaskOfNoPixels) : error);
    return false;
  }
  const int components = maskColorMap != nullptr ? maskColorMap->getNumPixelComps() : 1;
  const int bits = maskColorMap != nullptr ? maskColorMap->getBits() : 1;
  // Starts at 0, so rows the stream does not deliver leave the picture transparent there.
  std::vector<std::uint8_t> mask(static_cast<size_t>(maskWidth) * static_cast<size_t>(maskHeight), 0);
  ImageStream pixels(maskStr, maskWidth, components, bits);
  pixels.reset();
  for (int y = 0; y < maskHeight; ++y) {
    unsigned char* line = pixels.getLine();
    for (int x = 0; x < maskWidth && line != nullptr; ++x) {
      std::uint8_t alpha = 0;
      if (maskColorMap != nullptr) {
        GfxGray gray;
        maskColorMap->getGray(line + static_cast<size_t>(x) * static_cast<size_t>(components), &gray);
        alpha = colToByte(gray);
      } else {
        // A stencil: a 0 sample shows the picture, unless the decoding is inverted.
        alpha = (line[x] != 0) == invert ? 255 : 0;
      }
      mask[static_cast<size_t>(y) * static_cast<size_t>(maskWidth) + static_cast<size_t>(x)] = alpha;
    }
  }
  pixels.close();
  image.alpha.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Takes the nearest sample at or before the position: a mask 2 rows high over an image 4 rows
    // high gives rows 0, 0, 1, 1. As y is below image.height, the result is below maskHeight. The
    // product is formed in 64 bits because two large int sizes could overflow.
    const size_t my = static_cast<size_t>(static_cast<std::int64_t>(y) * maskHeight / image.height);
    for (int x = 0; x < image.width; ++x) {
      const size_t mx = static_cast<size_t>(static_cast<std::int64_t>(x) * maskWidth / image.width);
      image.alpha[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
          mask[my * static_cast<size_t>(maskWidth) + mx];
    }
  }
  return true;
}

void PdfRecordingDevice::AddImage(GfxState* state, std::shared_ptr<standin::PageImage> image) {
  if (!image) return;
  // Maps the image's unit square to the page with v running down from the first row. At v = 0 the
  // point is user space y = 1, hence ctm[2] + ctm[4] as the offset; at v = 1 the term -ctm[2]
  // cancels and leaves ctm[4].
  const double* ctm = state->getCTM();
  // Image space has its first row at the top of the unit square, where user space has y = 1.
  const standin::PageMatrix placement{ctm[0], ctm[1], -ctm[2], -ctm[3], ctm[2] + ctm[4], ctm[3] + ctm[5]};
  for (double v : {placement.a, placement.b, placement.c, placement.d, placement.e, placement.f}) {
    // A placement that is not finite drops the picture without failing the page.
    if (!std::isfinite(v)) return;
  }
  constexpr double kUnitSquare[] = {0, 0, 1, 1};
  // Widened by 1 point on each side, so that pixels at the picture's edge are covered by the part
  // to be flattened.
  NoteTransparency(state, state->getFillOpacity(), BoxOf(CornersOf(state, kUnitSquare), 1));
  Add(standin::ImageRecord{std::move(image), placement});
}

void PdfRecordingDevice::drawImageMask(GfxState* state, Object*, Stream* str, int width, int height, bool invert, bool,
                                       bool) {
  std::string error;
  if (Failed()) return;
  if (width <= 0 || height <= 0 ||
      !m_budget.Admit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), error)) {
    Fail(error.empty() ? JobInputTexts::Text(JobInputText::StencilOfNoPixels) : error);
    return;
  }
  auto image = std::make_shared<standin::PageImage>();
  image->width = width;
  image->height = height;
  GfxRGB rgb;
  state->getFillRGB(&rgb);
  const standin::PageColor color = ColorOf(rgb);
  image->rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // The picture is the fill colour throughout; its shape comes from the alpha that ReadMask sets
  // next.
  for (size_t i = 0; i < image->rgb.size(); i += 3) {
    image->rgb[i] = color.red;
    image->rgb[i + 1] = color.green;
    image->rgb[i + 2] = color.blue;
  }
  // The stencil is its own mask, at its own size.
  if (!ReadMask(str, width, height, nullptr, invert, *image)) return;
  AddImage(state, std::move(image));
}

void PdfRecordingDevice::drawImage(GfxState* state, Object*, Stream* str, int width, int height,
                                   GfxImageColorMap* colorMap, bool, const int* maskColors, bool) {
  std::shared_ptr<standin::PageImage> image = ReadImage(str, width, height, colorMap);
  if (!image) return;
  if (maskColors != nullptr && colorMap != nullptr) {
    // Colour-key masking: a pixel whose components all lie in the ranges is not painted. Read
    // again for the raw components.
    const int components = colorMap->getNumPixelComps();
    // Starts opaque, so pixels of lines that cannot be read stay painted; a match below sets 0.
    image->alpha.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
    ImageStream pixels(str, width, components, colorMap->getBits());
    pixels.reset();
    for (int y = 0; y < height; ++y) {
      unsigned char* line = pixels.getLine();
      for (int x = 0; x < width && line != nullptr; ++x) {
        bool keyed = true;
        // Stops at the first component out of range. With ranges {250, 255, 0, 5, 0, 5} the pixel
        // (252, 3, 1) is keyed out, while (252, 3, 9) fails on its third component and stays.
        for (int c = 0; c < components && keyed; ++c) {
          const int value = line[static_cast<size_t>(x) * static_cast<size_t>(components) + static_cast<size_t>(c)];
          keyed = value >= maskColors[2 * c] && value <= maskColors[2 * c + 1];
        }
        if (keyed) image->alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 0;
      }
    }
    pixels.close();
  }
  AddImage(state, std::move(image));
}

void PdfRecordingDevice::drawMaskedImage(GfxState* state, Object*, Stream* str, int width, int height,
                                         GfxImageColorMap* colorMap, bool, Stream* maskStr, int maskWidth,
                                         int maskHeight, bool maskInvert, bool) {
  std::shared_ptr<standin::PageImage> image = ReadImage(str, width, height, colorMap);
  // The picture is read in full before the mask, whose size may differ from its own. If either
  // fails, nothing is added.
  if (!image || !ReadMask(maskStr, maskWidth, maskHeight, nullptr, maskInvert, *image)) return;
  AddImage(state, std::move(image));
}

void PdfRecordingDevice::drawSoftMaskedImage(GfxState* state, Object*, Stream* str, int width, int height,
                                             GfxImageColorMap* colorMap, bool, Stream* maskStr, int maskWidth,
                                             int maskHeight, GfxImageColorMap* maskColorMap, bool) {
  std::shared_ptr<standin::PageImage> image = ReadImage(str, width, height, colorMap);
  // The mask's grey levels become the alpha, so invert is false: it has a meaning for stencils
  // alone.
  if (!image || !ReadMask(maskStr, maskWidth, maskHeight, maskColorMap, false, *image)) return;
  AddImage(state, std::move(image));
}

// A transparency group's content is recorded as it is drawn; the group laid with an alpha or a blend
// mode is flattened.
void PdfRecordingDevice::paintTransparencyGroup(GfxState* state, const double* bbox) {
  // The box is given in user space, so its corners are transformed first. When the group is itself
  // part of a soft mask, NoteTransparency ignores it.
  if (bbox != nullptr) NoteTransparency(state, state->getFillOpacity(), BoxOf(CornersOf(state, bbox), 1));
}

void PdfRecordingDevice::beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool,
                                                bool forSoftMask) {
  // Pushed for ordinary groups as well, so that each end call pops the entry of its own begin.
  m_groups.push_back(forSoftMask);
}

void PdfRecordingDevice::endTransparencyGroup(GfxState*) {
  if (!m_groups.empty()) m_groups.pop_back();
}

// Everything drawn under a soft mask is flattened.
void PdfRecordingDevice::setSoftMask(GfxState*, const double*, bool, Function*, GfxColor*) { m_softMasked = true; }

// Covers a mask removed within the same graphics state; one set after a save is also undone by
// restoreState.
void PdfRecordingDevice::clearSoftMask(GfxState*) { m_softMasked = false; }
