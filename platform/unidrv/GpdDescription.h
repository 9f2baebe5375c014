// The core driver's own features, as its printer description file (GPD) declares them: each
// "*Feature:" block with its "*Option:" entries, each option's own entries (its "*Name:",
// "*PageDimensions:", "*DPI:", ...) and the feature's "*DefaultOption:"; and at the top level the
// "*MaxCopies:" and "*MasterUnits:" values and the "*Command:" blocks the printer has, each with
// the callback id that hands it to the rendering plug-in.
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
  size_t defaultOption = 0;  // index into options
};

// A "*Command:" block: its name and its "*CallbackID:" (0 when it has none, or not a number from 1
// to 2^31 - 1): a command with a callback id is the rendering plug-in's to send.
struct CoreCommand {
  std::string name;
  unsigned long callbackId = 0;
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
  // The "*Command:" block of that name ("CmdCopies", ...), null when the description has none.
  const CoreCommand* FindCommand(std::string_view name) const;
  bool HasCommand(std::string_view name) const { return FindCommand(name) != nullptr; }

  // The number an option's own entry holds ("*DevBPP: 8"): from 1 to 2^31 - 1, else 0 (also when
  // the option or the entry is missing).
  static long OptionNumber(const CoreFeature& feature, size_t option, std::string_view entry);

  // "PAIR(x, y)" as two positive numbers below 2^31; false for anything else.
  static bool ReadPair(std::string_view value, long& x, long& y);

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  std::vector<CoreFeature> m_features;
  std::vector<CoreCommand> m_commands;
  unsigned m_maxCopies = 1;
  long m_masterUnits[2] = {1200, 1200};
};

}  // namespace unidrv
