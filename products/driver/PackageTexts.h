// The driver package's texts in the UI language, by the ids of PackageText.h, from its string table
// (driversetup.rsc, English and German), which every program that checks a package carries.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "products/driver/PackageText.h"

class PackageTexts {
 public:
  // The text with %1 to %9 replaced by the arguments (ProgramTexts::Text).
  static std::string Text(PackageText id, std::initializer_list<std::string_view> arguments = {});
};
