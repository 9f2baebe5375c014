// The one folder under which the stand-in keeps all persistent state.
#include "standin/SystemRoot.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace standin {
namespace {

std::mutex g_rootMutex;
std::string g_root;

std::string DefaultRoot() {
  if (const char* env = std::getenv("OCEL_SYSTEM_ROOT"); env && *env) return env;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/ocel";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/ocel";
}

}  // namespace

std::string SystemRoot() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  if (g_root.empty()) {
    g_root = DefaultRoot();
    std::filesystem::create_directories(g_root);
  }
  return g_root;
}

void SetSystemRoot(const std::string& hostPath) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  g_root = hostPath;
  std::filesystem::create_directories(g_root);
}

}  // namespace standin
