// Fuzzing a font file that a job names: whatever its bytes, the font either cannot be made, or
// its metrics, advances, glyph bitmaps and glyph outlines are had or refused one by one, bitmaps
// keep within their own record and outlines are whole paths, and the font is deleted cleanly.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "standin/GdiEngine.h"
#include "winddi.h"

namespace {

void Require(bool promise) {
  if (!promise) std::abort();
}

// The process's font file in the temporary folder, removed at exit.
struct FontFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("ocel-font-fuzz-" + std::to_string(::getpid()) + ".ttf")).string();
  ~FontFile() { std::remove(path.c_str()); }
};

const std::string& FontPath() {
  static const FontFile file;
  return file.path;
}

void CheckGlyph(FONTOBJ* font, HGLYPH hg, ULONG mode) {
  PVOID pv = nullptr;
  if (FONTOBJ_cGetGlyphs(font, mode, 1, &hg, &pv) != 1) return;
  const auto* data = static_cast<GLYPHDATA*>(pv);
  Require(data != nullptr && data->hg == hg);
  if (mode == FO_GLYPHBITS) {
    const GLYPHBITS* gb = data->gdf.pgb;
    Require(gb != nullptr && gb->sizlBitmap.cx >= 0 && gb->sizlBitmap.cy >= 0);
    // Every bit of the bitmap is readable.
    const size_t rowBytes = (static_cast<size_t>(gb->sizlBitmap.cx) + 7) / 8;
    unsigned sum = 0;
    for (size_t i = 0; i < rowBytes * static_cast<size_t>(gb->sizlBitmap.cy); ++i) sum += gb->aj[i];
    (void)sum;
  } else {
    PATHOBJ* path = data->gdf.ppo;
    Require(path != nullptr);
    RECTFX bounds{};
    PATHOBJ_vGetBounds(path, &bounds);
    PATHOBJ_vEnumStart(path);
    PATHDATA pd{};
    while (PATHOBJ_bEnum(path, &pd)) Require(pd.count == 0 || pd.pptfx != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(FontPath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  for (const LONG em : {12, 200}) {
    FONTOBJ* font = standin::CreateFontObj(FontPath().c_str(), em, em == 200 ? FO_SIM_BOLD | FO_SIM_ITALIC : 0, 600);
    if (font == nullptr) continue;
    Require(FONTOBJ_pifi(font) != nullptr);
    const WCHAR text[] = u"ABC?";
    STROBJ* string = standin::CreateStrObj(font, text, 4, POINTL{0, 0}, FALSE);
    if (string != nullptr) {
      for (ULONG i = 0; string->pgp != nullptr && i < string->cGlyphs; ++i) {
        CheckGlyph(font, string->pgp[i].hg, FO_GLYPHBITS);
        CheckGlyph(font, string->pgp[i].hg, FO_PATHOBJ);
        CheckGlyph(font, string->pgp[i].hg, FO_GLYPHBITS);
      }
      standin::DeleteStrObj(string);
    }
    for (HGLYPH hg : {HGLYPH{0}, HGLYPH{4}, HGLYPH{0xFFFF}}) CheckGlyph(font, hg, FO_PATHOBJ);
    standin::DeleteFontObj(font);
  }
  return 0;
}
