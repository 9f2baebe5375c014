// What the font substitution feature hands to the tree-view page (sub-feature escape mode 3): its
// TrueType fonts (the sub-features, by index), the device fonts they may print as (entry 0 for no
// substitution) and the current choices (TrueType index to device index). The feature keeps
// ownership of all three.
#pragma once

#include <map>
#include <string>
#include <vector>

using FontSubstitutionChoices = std::map<int, int>;

struct FontSubstitutionLists {
  const std::vector<std::u16string>* trueTypeFonts;
  const std::vector<std::u16string>* deviceFonts;
  const FontSubstitutionChoices* choices;
};
