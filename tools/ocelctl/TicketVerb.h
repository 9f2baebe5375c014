// "ocelctl ticket": the user's printing preferences of a printer as a PrintTicket, or a PrintTicket
// read into them (reporting what the driver could not apply).
#pragma once

#include <string>

#include "tools/ocelctl/Verb.h"

class TicketVerb : public Verb {
 public:
  std::string Name() const override { return "ticket"; }
  std::string Summary() const override {
    return "write a printer's printing preferences as a PrintTicket, or read a PrintTicket into them";
  }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int Convert(const Arguments& args, const CommandReport& report, std::ostream& out);
};
