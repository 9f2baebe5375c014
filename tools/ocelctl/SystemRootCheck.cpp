#include "tools/ocelctl/SystemRootCheck.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "standin/Paths.h"
#include "standin/Registry.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

namespace fs = std::filesystem;

// The platform's words for a host error on the path: "error 5: Access is denied.".
std::string HostError(int error, const std::string& path) {
  return CommandReport::SystemError(standin::HostPathError(error, path));
}

// Makes a file in the folder and removes it again; the error when that fails.
std::optional<std::string> WriteProblem(const std::string& folder) {
  const std::string probe = folder + "/.ocelctl-write-check-" + std::to_string(getpid());
  std::FILE* file = std::fopen(probe.c_str(), "wx");
  if (!file) return HostError(errno, probe);
  std::fclose(file);
  std::remove(probe.c_str());
  return std::nullopt;
}

// The problem with the hint that names where the root comes from.
std::string WithHint(const std::string& problem) { return ToolTexts::Text(ToolText::SystemRootHint, {problem}); }

}  // namespace

std::optional<std::string> SystemRootCheck::Problem() { return Problem(standin::SystemRoot()); }

std::optional<std::string> SystemRootCheck::Problem(const std::string& root) {
  std::error_code error;
  const fs::file_status status = fs::status(root, error);
  if (status.type() == fs::file_type::none)
    return WithHint(ToolTexts::Text(ToolText::SystemRootUnreachable, {root, HostError(error.value(), root)}));
  if (fs::exists(status) && !fs::is_directory(status))
    return WithHint(ToolTexts::Text(ToolText::SystemRootNotAFolder, {root}));
  if (!fs::exists(status) && !fs::create_directories(root, error) && error)
    return WithHint(ToolTexts::Text(ToolText::SystemRootNotMade, {root, HostError(error.value(), root)}));
  if (const auto problem = WriteProblem(root))
    return WithHint(ToolTexts::Text(ToolText::SystemRootNotWritable, {root, *problem}));
  for (const char* folder : {"/drives/c/Windows/System32", "/drives/c/Windows/Temp"}) {
    if (!fs::create_directories(root + folder, error) && error) {
      return WithHint(ToolTexts::Text(ToolText::SystemRootFolderNotMade,
                                      {root, root + folder, HostError(error.value(), root + folder)}));
    }
  }
  // The registry's files, made by another account without the group's rights, shut this one out
  // of every printer and setting.
  for (const char* name : {"/registry.db", "/registry.db-wal", "/registry.db-shm"}) {
    const std::string file = root + name;
    if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
      return ToolTexts::Text(ToolText::RootShutToGroup, {file});
  }
  // So does the account's own registry file when its folder is no longer its alone.
  if (const std::string own = standin::OwnRegistryFileRefused(); !own.empty())
    return ToolTexts::Text(ToolText::OwnRegistryShut, {own});
  return std::nullopt;
}
