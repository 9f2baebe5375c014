/*
 * Asks fontconfig which font file comes closest to a family name and an optional style. The
 * constructor borrows one configuration shared by the whole process; Closest describes the wish as
 * a pattern, has it completed and reads the path and face index from the match. When a step fails,
 * the FontFile comes back as it was default-made.
 */
#include "standin/MachineFontLookup.h"

#include "FontconfigHolders.h"

namespace standin {

namespace {

// Null when the machine's configuration cannot be loaded; released at the process's end.
FcConfig* ProcessFontConfiguration() {
  static const HeldFcConfig configuration(FcInitLoadConfigAndFonts());
  return configuration.get();
}

}  // namespace

MachineFontLookup::MachineFontLookup() : m_config(ProcessFontConfiguration()) {}

MachineFontLookup::FontFile MachineFontLookup::Closest(const std::string& family,
                                                       const std::optional<Style>& style) const {
  FontFile found;
  if (!m_config) return found;
  const HeldFcPattern pattern(FcPatternCreate());
  if (!pattern) return found;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (style) {
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, style->bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, style->italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  }
  // FcFontMatch expects both substitutions beforehand: first the configuration's rules, then
  // defaults for whatever is still unset, such as the weight when no style was given.
  FcConfigSubstitute(m_config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const HeldFcPattern match(FcFontMatch(m_config, pattern.get(), &result));
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match.get(), FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
    // The path belongs to the match, so it is copied before the holder releases that pattern.
    found.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.faceIndex);
  }
  return found;
}

}  // namespace standin
