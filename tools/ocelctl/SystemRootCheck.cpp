#include "tools/ocelctl/SystemRootCheck.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "standin/SystemRoot.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHint[] = " (OCEL_SYSTEM_ROOT names the system root)";

// Makes a file in the folder and removes it again; the error when that fails.
std::optional<std::string> WriteProblem(const std::string& folder) {
  const std::string probe = folder + "/.ocelctl-write-check-" + std::to_string(getpid());
  std::FILE* file = std::fopen(probe.c_str(), "wx");
  if (!file) return std::string(std::strerror(errno));
  std::fclose(file);
  std::remove(probe.c_str());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SystemRootCheck::Problem() { return Problem(standin::SystemRoot()); }

std::optional<std::string> SystemRootCheck::Problem(const std::string& root) {
  const std::string subject = "the system root " + root;
  std::error_code error;
  const fs::file_status status = fs::status(root, error);
  if (status.type() == fs::file_type::none) return subject + " cannot be reached: " + error.message() + kHint;
  if (fs::exists(status) && !fs::is_directory(status)) return subject + " is not a folder" + kHint;
  if (!fs::exists(status) && !fs::create_directories(root, error) && error)
    return subject + " cannot be made: " + error.message() + kHint;
  if (const auto problem = WriteProblem(root)) return subject + " is not writable: " + *problem + kHint;
  for (const char* folder : {"/drives/c/Windows/System32", "/drives/c/Windows/Temp"}) {
    if (!fs::create_directories(root + folder, error) && error)
      return subject + " cannot hold its folder " + root + folder + ": " + error.message() + kHint;
  }
  // The registry's files, made by another account without the group's rights, shut this one out
  // of every printer and setting.
  for (const char* name : {"/registry.db", "/registry.db-wal", "/registry.db-shm"}) {
    const std::string file = root + name;
    if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
      return ToolTexts::Text(ToolText::RootShutToGroup, {file});
  }
  return std::nullopt;
}
