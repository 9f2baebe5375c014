// The one folder under which the stand-in keeps all persistent state.
#include "standin/SystemRoot.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "standin/RootGroup.h"

namespace standin {
namespace {

std::mutex g_rootMutex;
std::string g_root;
std::atomic<uint64_t> g_generation{0};

std::string DefaultRoot() {
  if (const char* env = std::getenv("OCEL_SYSTEM_ROOT"); env && *env) return env;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/ocel";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/ocel";
}

// The fixed folders every system has: C:\Windows\System32, the temp folder C:\Windows\Temp and
// the application data of all users, C:\ProgramData.
void CreateLayout(const std::string& root) {
  std::error_code ignored;
  std::filesystem::create_directories(root + "/drives/c/Windows/System32", ignored);
  std::filesystem::create_directories(root + "/drives/c/Windows/Temp", ignored);
  std::filesystem::create_directories(root + "/drives/c/ProgramData", ignored);
  for (const char* folder : {"/drives", "/drives/c", "/drives/c/Windows", "/drives/c/Windows/System32",
                             "/drives/c/Windows/Temp", "/drives/c/ProgramData"}) {
    ShareWithGroupOf(root, root + folder);
  }
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string SystemRoot() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  if (g_root.empty()) {
    g_root = WithoutTrailingSlash(DefaultRoot());
    CreateLayout(g_root);
    ++g_generation;
  }
  return g_root;
}

void SetSystemRoot(const std::string& hostPath) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  g_root = WithoutTrailingSlash(hostPath);
  setenv("OCEL_SYSTEM_ROOT", g_root.c_str(), 1);
  CreateLayout(g_root);
  ++g_generation;
}

uint64_t SystemRootGeneration() {
  // Asked on every registry call: no copy of the root once it is set.
  if (const uint64_t generation = g_generation.load(); generation != 0) return generation;
  SystemRoot();
  return g_generation.load();
}

}  // namespace standin
