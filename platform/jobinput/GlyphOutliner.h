// Glyphs of a PDF's fonts: the outline of a character (in em units, y upwards) from the font the
// file carries, read with FreeType, or from the machine's substitute for a font it does not carry;
// and the substitute's file, for text drawn in a machine font.
#pragma once

#include <CharTypes.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "standin/PageModel.h"

class GfxFont;
class XRef;

class GlyphOutliner {
 public:
  GlyphOutliner();
  ~GlyphOutliner();
  GlyphOutliner(const GlyphOutliner&) = delete;
  GlyphOutliner& operator=(const GlyphOutliner&) = delete;

  // Whether the file carries the font (and FreeType can read it).
  bool Embedded(const std::shared_ptr<GfxFont>& font, XRef* xref);
  // The machine's font file standing in for a font the file does not carry (empty: none found).
  std::string SubstituteFile(const std::shared_ptr<GfxFont>& font, XRef* xref);
  // The outline of a character; false when the font has no glyph for it.
  bool Outline(const std::shared_ptr<GfxFont>& font, XRef* xref, CharCode code, const Unicode* u, int uLen,
               standin::PagePath& outline);

 private:
  struct Face;
  Face& FaceOf(const std::shared_ptr<GfxFont>& font, XRef* xref);

  struct Library;
  std::unique_ptr<Library> m_library;
  // A font the file keeps as an object is one font on every page that uses it, though each page
  // makes its own: its face is made once for the document (the object's number and generation,
  // no font). A font without an object of its own has its face by the font made.
  using FaceKey = std::tuple<int, int, const GfxFont*>;
  std::map<FaceKey, std::unique_ptr<Face>> m_faces;
};
