// How a started program sees its command line: the program token, then arguments split at blanks
// with the platform's quote and backslash rules.
#pragma once

#include <string>
#include <vector>

namespace standin::shell {

class CommandLineSplitter {
 public:
  // The program token (quoted, or up to the first blank) and the arguments after it.
  static std::vector<std::u16string> Split(const std::u16string& commandLine);
  // Arguments only (a parameter text without program token).
  static std::vector<std::u16string> SplitArguments(const std::u16string& parameters);
};

}  // namespace standin::shell
