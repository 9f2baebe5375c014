// The English texts of a strings script (the resource script format of tools/rescomp, INCLUDEs
// followed), by string id, for build-time tools that name things after the texts a user sees.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace featureids {

class StringScriptTexts {
 public:
  // string id -> English (language 1033) text.
  using Texts = std::map<uint32_t, std::u16string>;

  // Reads the script; false with the reader's message in error when it cannot be read.
  static bool Read(const std::string& scriptPath, Texts& texts, std::string& error);
};

}  // namespace featureids
