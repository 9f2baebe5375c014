#include "tools/ocelctl/ConfigVerb.h"

#include <algorithm>

#include "tools/ocelctl/DebugConfigFile.h"

std::string ConfigVerb::Usage() const {
  return "usage: ocelctl config show\n"
         "       ocelctl config get KEY\n"
         "       ocelctl config set KEY VALUE\n"
         "       ocelctl config unset KEY\n\n"
         "Keys the system reads: LanguageID (a LANGID such as 1031), UserGeoID (a geo id such as 244),\n"
         "ForceLocalPort (true), logs_debug and logs_output_target (see ocelctl log).\n";
}

int ConfigVerb::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const std::vector<std::pair<std::string, size_t>> kArity = {{"show", 1}, {"get", 2}, {"set", 3}, {"unset", 2}};
  auto arity = std::find_if(kArity.begin(), kArity.end(), [&](const auto& a) { return !args.empty() && a.first == args[0]; });
  if (arity == kArity.end() || args.size() != arity->second) {
    err << Usage();
    return kExitUsage;
  }
  DebugConfigFile config;
  if (!config.Load()) {
    err << "ocelctl config: cannot read " << config.HostPath() << "\n";
    return kExitFailure;
  }
  const std::string& action = args[0];
  if (action == "show") {
    for (const auto& line : config.Lines()) out << line << "\n";
    return kExitOk;
  }
  if (args[1].empty() || args[1].find('=') != std::string::npos) {
    err << "ocelctl config: a key is a non-empty name without '='\n";
    return kExitUsage;
  }
  if (action == "get") {
    auto value = config.Get(args[1]);
    if (!value) {
      err << "ocelctl config get: " << args[1] << " is not set\n";
      return kExitFailure;
    }
    out << *value << "\n";
    return kExitOk;
  }
  if (action == "set") {
    config.Set(args[1], args[2]);
  } else {
    config.Unset(args[1]);
  }
  if (!config.Save()) {
    err << "ocelctl config: cannot write " << config.HostPath() << "\n";
    return kExitFailure;
  }
  return kExitOk;
}
