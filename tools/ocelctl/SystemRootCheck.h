// Whether the system root can hold the system's state: a folder that exists or can be made, that
// the tool can write, and whose fixed folders can be made. Every verb checks it before it acts, so
// a wrong root is reported as such and not as some later failure.
#pragma once

#include <optional>
#include <string>

class SystemRootCheck {
 public:
  // What is wrong with the current system root, in words for the person; nullopt when usable.
  static std::optional<std::string> Problem();
  static std::optional<std::string> Problem(const std::string& root);
};
