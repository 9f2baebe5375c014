// "ocelctl printer": printers of the driver package in the current system root: add one on a
// port (installing the driver when needed), show what the driver knows of it, list and remove.
#pragma once

#include "tools/ocelctl/Verb.h"

class PrinterVerb : public Verb {
 public:
  std::string Name() const override { return "printer"; }
  std::string Summary() const override { return "add, show, list or remove printers of the LX44 driver"; }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int Add(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Show(const Arguments& args, const CommandReport& report, std::ostream& out);
  int List(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Remove(const Arguments& args, const CommandReport& report, std::ostream& out);
};
