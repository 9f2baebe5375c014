// "ocelctl config": the debug overrides of C:\ZLOG\DIRORI.cfg (UI language, region, forced port).
#pragma once

#include "tools/ocelctl/Verb.h"

class ConfigVerb : public Verb {
 public:
  std::string Name() const override { return "config"; }
  std::string Summary() const override { return "show or change the debug overrides (LanguageID, UserGeoID, ...)"; }
  std::string Usage() const override;
  int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) override;
};
