/*
 * Turns a character of a PDF font into a path in em units. FaceOf opens a font once, from the
 * bytes the file carries or else from a machine font, and keeps the result, failures too. Outline
 * picks the glyph number by the kind of font, then has FreeType walk the glyph's contours through
 * four callbacks, which share an OutlineWalk. Finished outlines are kept with their face.
 */
#include "GlyphOutliner.h"

#include <GfxFont.h>
#include <fofi/FoFiTrueType.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

#include "standin/MachineFontLookup.h"

namespace {

// FreeType's outline walk into a page path in em units.
struct OutlineWalk {
  standin::PagePath* path;
  double scale;
  // The end of the latest segment; ConicTo needs it, as FreeType does not pass a curve's start.
  standin::PagePoint last;
  bool open = false;

  standin::PagePoint At(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
};

// FreeType reports no end of a contour, so each new start closes the one before, and Outline
// closes the last. Like the other callbacks this returns 0, since another value would stop the
// walk.
int MoveTo(const FT_Vector* to, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  if (walk->open) walk->path->Close();
  walk->last = walk->At(to);
  walk->path->MoveTo(walk->last);
  walk->open = true;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  walk->last = walk->At(to);
  walk->path->LineTo(walk->last);
  return 0;
}

// With start (0, 0), control (0.3, 0.6) and end (0.6, 0), the cubic's control points are (0.2,
// 0.4) and (0.4, 0.4).
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  const standin::PagePoint c = walk->At(control), end = walk->At(to), start = walk->last;
  // A quadratic curve as the cubic of the same shape.
  walk->path->BezierTo({start.x + 2.0 / 3 * (c.x - start.x), start.y + 2.0 / 3 * (c.y - start.y)},
                       {end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y)}, end);
  walk->last = end;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  walk->last = walk->At(to);
  walk->path->BezierTo(walk->At(c1), walk->At(c2), walk->last);
  return 0;
}

bool IsTrueType(GfxFontType type) {
  return type == fontTrueType || type == fontTrueTypeOT || type == fontCIDType2 || type == fontCIDType2OT;
}

}  // namespace

// FreeType, and the machine's fonts through a lookup of our own (made when the first font the file
// does not carry comes, and destroyed with it).
struct GlyphOutliner::Library {
  // Null when FreeType does not start: FaceOf then leaves each face null and Outline answers
  // false.
  FT_Library library = nullptr;
  std::unique_ptr<standin::MachineFontLookup> fonts;
  Library() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~Library() {
    if (library != nullptr) FT_Done_FreeType(library);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The file of the machine's closest font to a PDF font's name ("ABCDEF+Helvetica-BoldOblique").
  std::string MachineFontFor(const GfxFont& font, int& faceIndex) {
    if (!fonts) fonts = std::make_unique<standin::MachineFontLookup>();
    if (!fonts->Loaded()) {
      // Dropped, so that the next font to need the lookup tries to make it again.
      fonts.reset();
      return {};
    }
    std::string name = font.getName() ? *font.getName() : std::string("Helvetica");
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);  // a subset's tag
    // "ABCDEF+Helvetica-BoldOblique" is "Helvetica-BoldOblique" by now and gives the family
    // "Helvetica"; the rest of the name can set bold and italic even when the font's own flags do
    // not.
    const std::string family = name.substr(0, name.find_first_of("-,"));
    standin::MachineFontLookup::Style style;
    style.bold = font.isBold() || name.find("Bold") != std::string::npos;
    style.italic =
        font.isItalic() || name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
    const standin::MachineFontLookup::FontFile file = fonts->Closest(family, style);
    if (!file.path.empty()) faceIndex = file.faceIndex;
    return file.path;
  }
};

struct GlyphOutliner::Face {
  std::shared_ptr<GfxFont> font;  // held, so that a key naming a font made stays this font's
  // FreeType reads from these bytes without copying them, so they must stay in place until the
  // face is done.
  std::vector<unsigned char> data;
  std::string substitute;
  FT_Face face = nullptr;
  bool embedded = false;
  std::vector<int> codeToGid;  // TrueType: code (or CID) to glyph; empty: none
  // Each glyph's outline as read, made once: a document draws the same few glyphs over and over.
  std::map<FT_UInt, standin::PagePath> outlines;
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

GlyphOutliner::GlyphOutliner() : m_library(std::make_unique<Library>()) {}

// The faces go before the library, as m_faces is declared after m_library; the other way round
// FreeType would already have freed them. Defined here because Face and Library are complete only
// in this file.
GlyphOutliner::~GlyphOutliner() = default;

GlyphOutliner::Face& GlyphOutliner::FaceOf(const std::shared_ptr<GfxFont>& font, XRef* xref) {
  // poppler numbers a font that is no object of the file above the largest generation an object has.
  constexpr int kLargestGeneration = 65535;
  const Ref id = *font->getID();
  const FaceKey key = id.gen >= 0 && id.gen <= kLargestGeneration ? FaceKey{id.num, id.gen, nullptr}
                                                                  : FaceKey{id.num, id.gen, font.get()};
  std::unique_ptr<Face>& entry = m_faces[key];
  if (entry) return *entry;
  // Entered in the map before anything is loaded, so a font that fails is not tried again.
  entry = std::make_unique<Face>();
  entry->font = font;
  if (m_library->library == nullptr) return *entry;
  const GfxFontType type = font->getType();
  Ref embeddedId;
  if (type != fontType3 && font->getEmbeddedFontID(&embeddedId)) {
    if (std::optional<std::vector<unsigned char>> data = font->readEmbFontFile(xref)) entry->data = std::move(*data);
  }
  if (!entry->data.empty() && FT_New_Memory_Face(m_library->library, entry->data.data(),
                                                 static_cast<FT_Long>(entry->data.size()), 0, &entry->face) == 0) {
    entry->embedded = true;
    if (IsTrueType(type)) {
      if (font->isCIDFont()) {
        const auto* cid = static_cast<const GfxCIDFont*>(font.get());
        if (cid->getCIDToGID() != nullptr) {
          entry->codeToGid.assign(cid->getCIDToGID(), cid->getCIDToGID() + cid->getCIDToGIDLen());
        }
      } else if (std::unique_ptr<FoFiTrueType> truetype =
                     FoFiTrueType::make(entry->data.data(), static_cast<int>(entry->data.size()))) {
        int* map = static_cast<Gfx8BitFont*>(font.get())->getCodeToGIDMap(truetype.get());
        if (map != nullptr) entry->codeToGid.assign(map, map + 256);
        gfree(map);
      }
    }
    return *entry;
  }
  entry->face = nullptr;
  int faceIndex = 0;
  // Reached by fonts without a file and by those FreeType cannot open. The path is kept even if
  // opening it fails, so SubstituteFile can name a file while Outline answers false.
  entry->substitute = m_library->MachineFontFor(*font, faceIndex);
  if (!entry->substitute.empty() &&
      FT_New_Face(m_library->library, entry->substitute.c_str(), faceIndex, &entry->face) != 0) {
    entry->face = nullptr;
  }
  return *entry;
}

bool GlyphOutliner::Embedded(const std::shared_ptr<GfxFont>& font, XRef* xref) { return FaceOf(font, xref).embedded; }

std::string GlyphOutliner::SubstituteFile(const std::shared_ptr<GfxFont>& font, XRef* xref) {
  return FaceOf(font, xref).substitute;
}

bool GlyphOutliner::Outline(const std::shared_ptr<GfxFont>& font, XRef* xref, CharCode code, const Unicode* u, int uLen,
                            standin::PagePath& outline) {
  Face& face = FaceOf(font, xref);
  if (face.face == nullptr) return false;
  FT_UInt glyph = 0;
  if (!face.embedded) {
    // The PDF's codes mean nothing in another font, so the character is sought by its Unicode
    // value; of several, as for a ligature, only the first counts.
    glyph = uLen > 0 ? FT_Get_Char_Index(face.face, u[0]) : 0;
  } else if (IsTrueType(font->getType())) {
    // With a map of {0, 5, 9}, code 2 gives glyph 9 and code 3, beyond its end, gives 0; without a
    // map the code is the glyph.
    glyph = !face.codeToGid.empty() ? (code < face.codeToGid.size() ? static_cast<FT_UInt>(face.codeToGid[code]) : 0)
                                    : static_cast<FT_UInt>(code);
  } else if (font->isCIDFont()) {
    glyph = static_cast<FT_UInt>(code);  // CID-keyed: the CID is the glyph
  } else {
    char** encoding = static_cast<Gfx8BitFont*>(font.get())->getEncoding();
    // The encoding's glyph name comes first, as it is the PDF's own choice; Unicode helps only
    // when the name finds nothing.
    if (code < 256 && encoding[code] != nullptr) glyph = FT_Get_Name_Index(face.face, encoding[code]);
    if (glyph == 0 && uLen > 0) glyph = FT_Get_Char_Index(face.face, u[0]);
  }
  // Glyph 0 is the font's sign for a missing character, so it counts as none.
  if (glyph == 0 || static_cast<FT_Long>(glyph) >= face.face->num_glyphs) return false;
  if (const auto known = face.outlines.find(glyph); known != face.outlines.end()) {
    outline = known->second;
    return true;
  }
  if (FT_Load_Glyph(face.face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
      face.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return false;
  }
  const double unitsPerEm = face.face->units_per_EM > 0 ? face.face->units_per_EM : 1000.0;
  // outline must come in empty: the walk adds to it, and all it then holds is kept for later
  // calls. In a font of 2048 units per em, 1024 becomes 0.5.
  OutlineWalk walk{&outline, 1.0 / unitsPerEm, {}, false};
  const FT_Outline_Funcs funcs{&MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0};
  if (FT_Outline_Decompose(&face.face->glyph->outline, &funcs, &walk) != 0) return false;
  if (walk.open) outline.Close();
  face.outlines.emplace(glyph, outline);
  return true;
}
