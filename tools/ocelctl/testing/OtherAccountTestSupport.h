// Test support: the tool built beside the test program, run by another host account in a process
// of its own (the test runs as the superuser to change accounts).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "JobInputTestSupport.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace verbtest {

inline std::string ToolBesideTheTests() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ocelctl").string();
}

// Runs the tool with args in a child process that first becomes the other account (become: false
// when it cannot); what it writes is caught in files of the folder.
inline Outcome RunToolAs(const std::function<bool()>& become, const std::vector<std::string>& args,
                         const std::string& folder) {
  const std::string tool = ToolBesideTheTests();
  const std::string out = folder + "/other-account.out";
  const std::string err = folder + "/other-account.err";
  const pid_t child = fork();
  if (child == 0) {
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(120);
    if (!become()) _exit(121);
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(122);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, jobinputtest::ReadFile(out), jobinputtest::ReadFile(err)};
}

}  // namespace verbtest
