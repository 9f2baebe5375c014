// The texts of a module's string tables, for the stand-in's own libraries, which word their reasons
// from a table compiled into themselves (each its own blocks of ids), and for the programs' texts.
// Not a platform API.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "windef.h"

namespace standin {

// Entry id of the module's string table in the language, else in the main language of its kind
// (German of Germany for Austrian German), else in English (United States), as UTF-8, with %1 to
// %9 replaced by the arguments (a place without one stays as it is) and "%%" a percent sign.
// "#<id>" when the module has no such entry.
std::string ModuleText(HMODULE module, UINT id, LANGID language, std::initializer_list<std::string_view> arguments);

// The entry of the string table compiled into the library that holds the address, in the calling
// thread's UI language (GetThreadUILanguage).
std::string LibraryText(const void* address, UINT id, std::initializer_list<std::string_view> arguments = {});

}  // namespace standin
