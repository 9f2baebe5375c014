// Names the feature ids of a product data file and writes them as a header of C++ constants, so
// that code says kFeaturePaperSize where the data says 4114.
//
// A feature's name comes from the data, the first of: the English text of its StringID, its
// PrintSchema name (PC_FEATURE), the first in name order of its UI controls' names
// (UI_WIDGETS_INFO). The text's words (runs of ASCII letters and digits; apostrophes dropped) are
// joined, each with its first letter upper-cased, after "kFeature": "Paper size" -> kFeaturePaperSize.
// When several features come to one name, the lowest id keeps it and each other one gets its id
// appended (kFeatureOff4325), so a name never changes while its feature is the first to carry it.
// A feature that none of these names is listed in the header's closing comment only.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/featureids/StringScriptTexts.h"

namespace featureids {

class FeatureIdHeader {
 public:
  // Reads the features of the data base (CAP_FEATURES_INFO, and PC_FEATURE and UI_WIDGETS_INFO
  // where the data has them); false with Error() set when they cannot be read.
  bool Read(sqlite3* db, const StringScriptTexts::Texts& texts);
  // The header: one constexpr DWORD a named feature, in id order.
  std::string Text() const;
  const std::string& Error() const { return m_error; }

 private:
  struct Named {
    uint32_t id;
    std::string name;
    std::string origin;  // what the name was made from, for the constant's comment
  };

  std::vector<Named> m_named;
  std::vector<uint32_t> m_unnamed;
  std::string m_error;
};

}  // namespace featureids
