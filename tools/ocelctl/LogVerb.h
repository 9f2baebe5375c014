// "ocelctl log": switches the diagnostic log on and off and shows what it wrote.
#pragma once

#include "tools/ocelctl/Verb.h"

class LogVerb : public Verb {
 public:
  std::string Name() const override { return "log"; }
  std::string Summary() const override { return "switch the diagnostic log on or off, show or clear it"; }
  std::string Usage() const override;
  int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) override;

  // The logs_debug mask for a level (0-5 or its name) and category names; nullopt-like -1 when a
  // name is unknown.
  static long long MaskFor(const std::string& level, const std::vector<std::string>& categories);

 private:
  int Enable(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  int Disable(std::ostream& out, std::ostream& err);
  int Show(std::ostream& out, std::ostream& err);
  int Clear(std::ostream& out, std::ostream& err);
};
