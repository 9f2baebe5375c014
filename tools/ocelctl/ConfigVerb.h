// "ocelctl config": the debug overrides of C:\ZLOG\DIRORI.cfg (UI language, region, forced port)
// and the log settings kept beside them.
#pragma once

#include "tools/ocelctl/Verb.h"

class ConfigVerb : public Verb {
 public:
  std::string Name() const override { return "config"; }
  std::string Summary() const override { return "show or change the debug overrides (LanguageID, UserGeoID, ...)"; }
  std::string Usage() const override;

 protected:
  std::vector<Action> Actions() override;

 private:
  int Show(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Get(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Set(const Arguments& args, const CommandReport& report, std::ostream& out);
  int Unset(const Arguments& args, const CommandReport& report, std::ostream& out);
};
