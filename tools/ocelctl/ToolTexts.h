// The tool's own texts in the UI language: the messages of its verbs and the notes it sets beside
// the driver's names, by the ids of ToolText.h, from the string table compiled into the program
// (ocelctl.rsc, English and German; ProgramTexts), as the driver's texts come from its strings
// library.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ocelctl/ToolText.h"

class ToolTexts {
 public:
  // The text in the UI language (the configuration's LanguageID, else the user's), else in
  // English, with %1 to %9 replaced by the arguments (a place without one stays as it is); "%%" is
  // a percent sign.
  static std::string Text(ToolText id, std::initializer_list<std::string_view> arguments = {});
  // The text in English whatever the UI language, for names a script may type in either.
  static std::string English(ToolText id);
  // The words joined as all of them: "a", "a and b", "a and b and c".
  static std::string AllOf(const std::vector<std::string>& words);
  // The words joined as a list: "a", "a and b", "a, b and c".
  static std::string ListOf(const std::vector<std::string>& words);
  // The words joined as a choice: "a", "a or b", "a, b or c".
  static std::string OneOf(const std::vector<std::string>& words);
};
