// Numbers as the driver's UI language writes them: German (and the other languages that write
// so) writes a decimal comma, so a size is shown with one, and one typed there is taken.
#pragma once

#include <string>

class UiNumbers {
 public:
  // Whether the UI language (the configuration's LanguageID, else the user's) writes a decimal comma.
  static bool DecimalComma();
  // A number written with a decimal point ("914.4"), with the UI language's separator.
  static std::string Written(std::string text);
  // The number with that many decimals, with the UI language's separator ("914,4").
  static std::string Decimal(double value, int decimals);
  // A text typed in the UI language, its decimal commas read as points; a comma elsewhere stays.
  static std::string Read(std::string text);
};
