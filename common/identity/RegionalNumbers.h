// Numbers and sizes as the user's region writes them: the decimal separator and the measurement
// system of the region's locale (the region being the debug override's, else the user's), not of
// the UI language, as every program on the system writes them.
#pragma once

#include <optional>
#include <string>

class RegionalNumbers {
 public:
  // The region's decimal separator: ',' or '.'.
  static char DecimalSeparator();
  // Whether the region measures in millimetres (every region but the United States).
  static bool Metric();
  // A number written with a decimal point ("914.4"), with the region's separator.
  static std::string Written(std::string text);
  static std::u16string Written(std::u16string text);
  // The number with that many decimals, with the region's separator ("914,4").
  static std::string Decimal(double value, int decimals);
  static std::u16string WideDecimal(double value, int decimals);
  // A text typed in the region, its decimal separators read as points: a comma between digits is
  // read as a point where the region writes a decimal comma; a point is taken everywhere, as a
  // region that writes a comma groups no digits in what is read here.
  static std::string Read(std::string text);
};
