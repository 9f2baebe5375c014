// ocelctl: sets up and drives the printer driver system in the current system root.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "tools/ocelctl/VerbTable.h"

int main(int argc, char** argv) {
  // A file grown past the host's size limit (ulimit -f) fails its write, which the command reports
  // as any other write error, rather than ending the tool without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // The system's libraries are found beside the tool unless the caller says otherwise.
  if (!std::getenv("OCEL_MODULE_PATH")) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) setenv("OCEL_MODULE_PATH", self.parent_path().c_str(), 1);
  }
  return VerbTable::Ocelctl().Dispatch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
