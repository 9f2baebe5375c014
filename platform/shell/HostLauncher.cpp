/*
 * Starts host processes for launches, turning UTF-16 text into UTF-8 and drive paths into host
 * paths. Open and Run each build an argument list and pass it to Spawn, which returns the pid or 0
 * and leaves the waiting to a background thread.
 */
#include "HostLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <windows.h>

#include "standin/BackgroundThreads.h"
#include "standin/Paths.h"

extern char** environ;

namespace standin::shell {

namespace {

std::string Utf8(const std::u16string& text) {
  if (text.empty()) return {};
  // The first call only measures; the length is explicit, so no terminator is counted.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size : 0, '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

// Starts argv without a shell; the child is reaped in the background, the caller never waits.
DWORD Spawn(std::vector<std::string> argv, bool searchPath) {
  std::vector<char*> pointers;
  // The pointers refer into argv's strings, so argv must stay unchanged until the spawn returns.
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  const int result = searchPath ? posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ)
                                : posix_spawn(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
  if (result != 0) return 0;
  // Without this wait an ended child would remain a zombie.
  standin::StartBackgroundThread([pid] { waitpid(pid, nullptr, 0); });
  return static_cast<DWORD>(pid);
}

}  // namespace

DWORD HostLauncher::Open(const std::u16string& urlOrDocument, bool isUrl) {
  // xdg-open is a bare name and needs the PATH search; Run passes a full path.
  return Spawn({"xdg-open", isUrl ? Utf8(urlOrDocument) : HostPath(urlOrDocument)}, true);
}

DWORD HostLauncher::Run(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  std::vector<std::string> argv = {HostPath(program)};
  for (const std::u16string& argument : arguments) argv.push_back(Utf8(argument));
  return Spawn(argv, false);
}

}  // namespace standin::shell
