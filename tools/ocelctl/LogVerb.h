// "ocelctl log": switches the diagnostic log on and off and shows what it wrote.
#pragma once

#include "tools/ocelctl/Verb.h"

class LogVerb : public Verb {
 public:
  std::string Name() const override { return "log"; }
  std::string Summary() const override { return "switch the diagnostic log on or off, show or clear it"; }
  std::string Usage() const override;

  // The logs_debug mask for a level (0-5 or its name) and category names; nullopt-like -1 when a
  // name is unknown.
  static long long MaskFor(const std::string& level, const std::vector<std::string>& categories);

 protected:
  std::vector<Action> Actions() override;

 private:
  int Enable(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Disable(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Show(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Clear(const Arguments& args, const CommandReport& report, std::ostream& out);
};
