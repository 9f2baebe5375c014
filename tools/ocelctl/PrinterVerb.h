// "ocelctl printer": printers of the driver package in the current system root: add one on a
// port (installing the driver when needed), show what the driver knows of it, list and remove.
#pragma once

#include "tools/ocelctl/Verb.h"

class PrinterVerb : public Verb {
 public:
  std::string Name() const override { return "printer"; }
  std::string Summary() const override { return "add, show, list or remove printers of the LX44 driver"; }
  std::string Usage() const override;
  int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) override;

 private:
  int Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  int Show(const std::string& name, std::ostream& out, std::ostream& err);
  int List(std::ostream& out, std::ostream& err);
  int Remove(const std::string& name, std::ostream& out, std::ostream& err);
};
