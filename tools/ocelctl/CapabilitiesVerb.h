// "ocelctl capabilities": what a printer's driver offers, as a PrintCapabilities document.
#pragma once

#include <string>

#include "tools/ocelctl/Verb.h"

class CapabilitiesVerb : public Verb {
 public:
  std::string Name() const override { return "capabilities"; }
  std::string Summary() const override { return "write a printer's PrintCapabilities"; }
  bool ChangesStoredData() const override { return false; }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int Write(const Arguments& args, const CommandReport& report, std::ostream& out);
};
