// The resolutions a printer description (GPD) of the package offers: each "*DPI: PAIR(x, y)" of an
// option of its "*Feature: Resolution" block, as the core driver reads them. The setup compares
// them with the resolutions of the product data before a printer is moved to the package.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

class GpdResolutions {
 public:
  using Dpi = std::pair<long, long>;
  // In the order written; a pair that is not two positive numbers below 2^31 is left out.
  static std::vector<Dpi> Read(std::string_view text);
};
