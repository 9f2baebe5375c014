// The verbs of the command-line tool and the dispatch from a command line to one of them.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/ocelctl/Verb.h"

class VerbTable {
 public:
  VerbTable();
  // The table of "ocelctl": every verb of the tool.
  static VerbTable Ocelctl();

  void Add(std::unique_ptr<Verb> verb);
  // The verbs' names, in the order of the help.
  std::vector<std::string> Names() const;
  // Runs "ocelctl args...": --help, "help [verb]", or a verb with its arguments. Help goes to out;
  // a "--help" or "-h" among a verb's arguments shows that verb's usage. A command that fails
  // leaves every line it wrote to err in the diagnostic log too.
  int Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  int DispatchTo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  Verb* Find(const std::string& name) const;
  std::string Help() const;

  std::vector<std::unique_ptr<Verb>> m_verbs;
};
