// "ocelctl printer": printers of the driver package in the current system root: add one on a
// port (installing the driver when needed), show what the driver knows of it, list, move to another
// port and remove;
// install the driver package again, which upgrades the printers on it.
#pragma once

#include "tools/ocelctl/Verb.h"

class PrinterVerb : public Verb {
 public:
  std::string Name() const override { return "printer"; }
  std::string Summary() const override {
    return "add, show, list, move or remove printers of the LX44 driver, or install the driver again";
  }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int Add(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Show(const Arguments& args, const CommandReport& report, std::ostream& out);
  int List(const Arguments& args, const CommandReport& report, std::ostream& out);
  int SetPort(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Remove(const Arguments& args, const CommandReport& report, std::ostream& out);
  int InstallDriver(const Arguments& args, const CommandReport& report, std::ostream& out);
};
