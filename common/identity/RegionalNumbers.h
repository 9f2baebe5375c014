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
  // A text typed in the region, its numbers read with a decimal point. Where the region writes a
  // decimal comma, a comma between digits is read as a point, points that plainly group thousands
  // are dropped ("1.100,5" and "1.100.000": the comma or a second point says so), and a lone point
  // is taken as a decimal point too; elsewhere the text stays as it is.
  static std::string Read(std::string text);
  // The first number of a typed text that readers could take a thousand times apart: where the
  // region writes a decimal comma, one with a lone point followed by exactly three digits ("1.100",
  // which writes 1100 there and 1.1 elsewhere). Empty when the text has none, and everywhere else.
  static std::string Ambiguous(const std::string& text);
};
