// The core driver's own features, as its printer description file (GPD) declares them: each
// "*Feature:" block with its "*Option:" entries and "*DefaultOption:", and the "*MaxCopies:" value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace unidrv {

struct CoreFeature {
  std::string keyword;
  std::vector<std::string> options;  // never empty
  size_t defaultOption = 0;          // index into options
};

class GpdDescription {
 public:
  // Reads the text; features without options and entries outside a feature are skipped. A text
  // that is not a printer description gives no features.
  static GpdDescription Parse(std::string_view text);

  const std::vector<CoreFeature>& Features() const { return m_features; }
  // The feature of a keyword (exact), null when there is none.
  const CoreFeature* Find(std::string_view keyword) const;
  // The index of a feature (exact keyword), or npos.
  size_t IndexOf(std::string_view keyword) const;
  unsigned MaxCopies() const { return m_maxCopies; }

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  std::vector<CoreFeature> m_features;
  unsigned m_maxCopies = 1;
};

}  // namespace unidrv
