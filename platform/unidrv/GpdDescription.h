// The core driver's own features, as its printer description file (GPD) declares them: each
// "*Feature:" block with its "*Option:" entries, each option's own entries (its "*Name:",
// "*PageDimensions:", "*DPI:", ...) and the feature's "*DefaultOption:"; and at the top level the
// "*MaxCopies:" and "*MasterUnits:" values and the "*Command:" blocks the printer has.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace unidrv {

struct CoreFeature {
  std::string keyword;
  std::vector<std::string> options;  // never empty
  // Per option (same order), the entries of its own block by name, each value as written.
  std::vector<std::map<std::string, std::string>> optionEntries;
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
  // Master units per inch across and down (1200 when the description does not say).
  long MasterUnitsX() const { return m_masterUnits[0]; }
  long MasterUnitsY() const { return m_masterUnits[1]; }
  // Whether the description has a "*Command:" block of that name ("CmdCopies", ...).
  bool HasCommand(std::string_view name) const;

  // "PAIR(x, y)" as two positive numbers below 2^31; false for anything else.
  static bool ReadPair(std::string_view value, long& x, long& y);

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  std::vector<CoreFeature> m_features;
  std::vector<std::string> m_commands;
  unsigned m_maxCopies = 1;
  long m_masterUnits[2] = {1200, 1200};
};

}  // namespace unidrv
