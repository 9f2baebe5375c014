// Test support, included only by the tool's tests: a verb run on a command line with what it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "JobInputTestSupport.h"
#include "tools/ocelctl/VerbTable.h"

namespace verbtest {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

template <typename TVerb>
Outcome RunVerb(const std::vector<std::string>& args) {
  TVerb verb;
  std::ostringstream out, err;
  const int code = verb.Run(args, out, err);
  return {code, out.str(), err.str()};
}

// The tool run on a command line ("printer", "add", ...) in this process, as its main runs it.
inline Outcome RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = VerbTable::Ocelctl().Dispatch(args, out, err);
  return {code, out.str(), err.str()};
}

// The tool beside the test program run in a process of its own, whose libraries' logs start with the
// configuration there; what it wrote goes through files in the folder.
inline Outcome RunToolProcess(const std::string& arguments, const std::string& folder) {
  const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ocelctl";
  const std::string out = folder + "/tool.out";
  const std::string err = folder + "/tool.err";
  const int status = std::system(("'" + tool.string() + "' " + arguments + " >'" + out + "' 2>'" + err + "'").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, jobinputtest::ReadFile(out), jobinputtest::ReadFile(err)};
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A long table of rows runs as several tests, one a shard, so that the test runner spreads them
// over its jobs and no single test nears its time limit: shard `shard` of `shards` takes every
// shards-th row from its own, and together they take every row once.
template <typename TRow>
std::vector<TRow> Shard(const std::vector<TRow>& rows, size_t shard, size_t shards) {
  std::vector<TRow> part;
  for (size_t row = shard; row < rows.size(); row += shards) part.push_back(rows[row]);
  return part;
}

}  // namespace verbtest
