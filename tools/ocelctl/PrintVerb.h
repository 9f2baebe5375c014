// "ocelctl print": a file (PDF, PNG, JPEG or the job text form) printed on a printer through the
// driver, with the user's printing preferences and the settings named on the command line, to the
// printer's port or to a file.
#pragma once

#include <string>

#include "tools/ocelctl/Verb.h"

class PrintVerb : public Verb {
 public:
  std::string Name() const override { return "print"; }
  std::string Summary() const override { return "print a PDF, PNG, JPEG or job text file on a printer"; }
  bool ChangesStoredData() const override { return false; }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int Print(const Arguments& args, const CommandReport& report, std::ostream& out);
};
