// One verb of the command-line tool ("ocelctl <verb> ...").
#pragma once

#include <ostream>
#include <string>
#include <vector>

class Verb {
 public:
  virtual ~Verb() = default;
  virtual std::string Name() const = 0;
  // One line for the verb list of --help.
  virtual std::string Summary() const = 0;
  // The verb's own usage text, shown by "ocelctl <verb> --help".
  virtual std::string Usage() const = 0;
  // Runs the verb with the arguments after its name; returns the process exit code.
  // Results go to out, errors to err.
  virtual int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) = 0;
};

// Exit codes of the tool.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
