// Whether a printer of that name is there to act on, in the one wording every verb uses.
#pragma once

#include <optional>
#include <string>

class PrinterCheck {
 public:
  // 'printer "NAME" not found', or why it cannot be opened; nullopt when it opens.
  static std::optional<std::string> Problem(const std::string& name);
};
