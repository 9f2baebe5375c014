// "ocelctl quickset": a printer's QuickSets (named sets of printing preferences): the predefined
// ones, those saved for everyone and the user's own; applying one to the user's printing
// preferences, saving the preferences as a set and deleting a set, each through the driver's own
// QuickSet feature as its save dialog drives it (its name checks and messages included).
#pragma once

#include "tools/ocelctl/Verb.h"

class QuickSetVerb : public Verb {
 public:
  std::string Name() const override { return "quickset"; }
  std::string Summary() const override { return "list, apply, save and delete a printer's QuickSets"; }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int List(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Apply(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Save(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Delete(const Arguments& args, const CommandReport& report, std::ostream& out);
};
