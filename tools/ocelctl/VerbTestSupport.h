// Test support, included only by the tool's tests: a verb run on a command line with what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <vector>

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

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace verbtest
