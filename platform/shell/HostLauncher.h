// Really runs a launch on this machine, when the shell's setting asks for it.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace standin::shell {

class HostLauncher {
 public:
  // A URL or a document through the desktop's opener (xdg-open); the host pid, 0 when not started.
  [[nodiscard]] static DWORD Open(const std::u16string& urlOrDocument, bool isUrl);
  // A program file of the drives with its arguments; the host pid, 0 when not started.
  [[nodiscard]] static DWORD Run(const std::u16string& program, const std::vector<std::u16string>& arguments);
};

}  // namespace standin::shell
