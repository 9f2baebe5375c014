// "ocelctl devcaps": what an application learns of a printer through DeviceCapabilitiesW, one
// readable table for each capability (papers, extents, bins, copies, collate, media ready,
// orientation).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/ocelctl/Verb.h"

class DevcapsVerb : public Verb {
 public:
  std::string Name() const override { return "devcaps"; }
  std::string Summary() const override { return "show a printer's device capabilities"; }
  bool ChangesStoredData() const override { return false; }
  std::string Usage() const override;

  // The capabilities by the names the verb takes, in the order it shows them.
  static const std::vector<std::string>& CapabilityNames();

 protected:
  std::vector<Action> Actions() override;

 private:
  int Show(const Arguments& args, const CommandReport& report, std::ostream& out);
};
