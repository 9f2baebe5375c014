// The running program's own texts: the string tables of the resource scripts compiled into it
// (a tool's messages, a library's reasons), by id, in the UI language. Each library that words
// messages keeps its ids apart from the others' (string blocks of its own), so that one program
// carries several tables.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

class ProgramTexts {
 public:
  // The text in the UI language (the configuration's LanguageID, else the user's), else in the
  // main language of its kind (German of Germany for Austrian German), else in English, with %1 to
  // %9 replaced by the arguments (a place without one stays as it is); "%%" is a percent sign.
  // "#<id>" in a program built without the table.
  static std::string Text(UINT id, std::initializer_list<std::string_view> arguments = {});
  // The text in English whatever the UI language.
  static std::string English(UINT id);
};
