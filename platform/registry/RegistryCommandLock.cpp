#include "standin/RegistryCommandLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

#include "standin/RootGroup.h"
#include "standin/SystemRoot.h"

namespace standin {
namespace {

// The process's turn: the lock file's descriptor and how many locks of this process hold it.
std::mutex g_turnMutex;
int g_turnFile = -1;
int g_turnHolders = 0;

constexpr std::chrono::milliseconds kRetryEvery{20};

// The lock file beside the registry database. A user who may not write the root still opens it
// for reading: an exclusive flock needs no write access.
int OpenTurnFile() {
  const std::string path = SystemRoot() + "/registry.lock";
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (file >= 0) ShareWithRootGroup(path, file);
  return file >= 0 ? file : open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

RegistryCommandLock::RegistryCommandLock(std::chrono::seconds patience) {
  std::lock_guard<std::mutex> lock(g_turnMutex);
  if (g_turnHolders > 0) {
    ++g_turnHolders;
    m_held = true;
    return;
  }
  const int file = OpenTurnFile();
  // A root where no lock file can be made is one where nothing can be written either: the
  // command goes on and fails on its first write, saying why.
  if (file < 0) {
    ++g_turnHolders;
    m_held = true;
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (flock(file, LOCK_EX | LOCK_NB) != 0) {
    // A file system without locks: the command goes on unlocked, as where no lock file can be made.
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      close(file);
      return;
    }
    std::this_thread::sleep_for(kRetryEvery);
  }
  g_turnFile = file;
  ++g_turnHolders;
  m_held = true;
}

RegistryCommandLock::~RegistryCommandLock() {
  if (!m_held) return;
  std::lock_guard<std::mutex> lock(g_turnMutex);
  if (--g_turnHolders > 0 || g_turnFile < 0) return;
  flock(g_turnFile, LOCK_UN);
  close(g_turnFile);
  g_turnFile = -1;
}

}  // namespace standin
