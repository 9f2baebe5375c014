// Temporary system roots under the host's temporary folder.
#include "TemporaryRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "standin/SystemRoot.h"

namespace standin::testing {

namespace {

// Empty until UseTemporaryRootForProcess succeeds, which is how a repeated call knows there is
// nothing to do.
std::string& ProcessRoot() {
  static std::string root;
  return root;
}

void RemoveProcessRoot() {
  std::error_code ignored;
  if (!ProcessRoot().empty()) std::filesystem::remove_all(ProcessRoot(), ignored);
}

}  // namespace

std::string MakeTemporaryRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ocel-test-XXXXXX").string();
  // mkdtemp fills in the X's inside pattern itself and returns that buffer, hence the copy.
  const char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

bool UseTemporaryRootForProcess() {
  if (!ProcessRoot().empty()) return true;
  ProcessRoot() = MakeTemporaryRoot();
  if (ProcessRoot().empty()) return false;
  setenv("OCEL_SYSTEM_ROOT", ProcessRoot().c_str(), 1);
  SetSystemRoot(ProcessRoot());
  // Registered after the static string was constructed, so the handler runs before its
  // destruction.
  std::atexit(RemoveProcessRoot);
  return true;
}

}  // namespace standin::testing
