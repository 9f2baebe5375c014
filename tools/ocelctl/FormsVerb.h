// "ocelctl forms": a printer's custom forms, the user's own (stored for the user as the driver's
// custom paper dialog stores them) and the print server's; adding and deleting them. A form added
// here is a paper of the printer everywhere a paper is: "ocelctl print --paper NAME" takes it.
#pragma once

#include <optional>
#include <utility>

#include <windows.h>

#include "tools/ocelctl/Verb.h"

class FormsVerb : public Verb {
 public:
  std::string Name() const override { return "forms"; }
  std::string Summary() const override { return "list, add and delete a printer's custom forms"; }
  std::string Usage() const override;

  // "WIDTHxLENGTH" in micrometres, millimetres or inches, each side as "ocelctl media" takes a
  // size; a unit after the length counts for the width too ("1100x3000mm"). nullopt when not a size.
  static std::optional<std::pair<LONG, LONG>> ParseFormSize(const std::string& text);

 protected:
  std::vector<Action> Actions() override;

 private:
  int List(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Add(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Delete(const Arguments& args, const CommandReport& report, std::ostream& out);
};
