#include "tools/ocelctl/ConfigVerb.h"

#include <algorithm>
#include <regex>

#include "tools/ocelctl/DebugConfigFile.h"

namespace {

// A key the system reads, and the values its reader understands as meant.
struct Key {
  const char* name;
  const char* pattern;
  unsigned long maximum;  // of a number; 0 for other values
  const char* expected;
};

// The overrides are read as decimal numbers cut to 16 bits; only a lower-case "true" switches the
// forced port on (any other text, "True" too, leaves it off); the logger takes the third number of
// logs_debug as its mask and knows two targets.
constexpr Key kKeys[] = {
    {"LanguageID", "[0-9]{1,5}", 0xFFFF, "a language id from 0 to 65535, such as 1031"},
    {"UserGeoID", "[0-9]{1,5}", 0xFFFF, "a geo id from 0 to 65535, such as 244 (0: the user's own)"},
    {"ForceLocalPort", "true|false", 0, "true or false"},
    {"logs_debug", "[0-9]{1,9},[0-9]{1,9},[0-9]{1,9}", 0, "three numbers such as 0,0,5 (see ocelctl log enable)"},
    {"logs_output_target", "[01]", 0, "1 (the log file) or 0 (the debugger)"},
};

const Key* FindKey(const std::string& name) {
  const auto key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const Key& k) { return name == k.name; });
  return key == std::end(kKeys) ? nullptr : key;
}

std::string UnknownKey(const std::string& name) {
  std::vector<std::string> names;
  for (const Key& key : kKeys) names.push_back(key.name);
  return "unknown key \"" + name + "\" (" + CommandReport::Alternatives(names) + ")";
}

bool Fits(const Key& key, const std::string& value) {
  if (!std::regex_match(value, std::regex(key.pattern))) return false;
  return key.maximum == 0 || std::stoul(value) <= key.maximum;
}

}  // namespace

std::string ConfigVerb::Usage() const {
  return "usage: ocelctl config show\n"
         "       ocelctl config get KEY\n"
         "       ocelctl config set KEY VALUE\n"
         "       ocelctl config unset KEY\n\n"
         "Keys the system reads: LanguageID (a language id such as 1031), UserGeoID (a geo id such as\n"
         "244), ForceLocalPort (true or false), logs_debug and logs_output_target (see ocelctl log).\n";
}

std::vector<Verb::Action> ConfigVerb::Actions() {
  return {{"show", {}, {}, Calls(&ConfigVerb::Show)},
          {"get", {"KEY"}, {}, Calls(&ConfigVerb::Get)},
          {"set", {"KEY", "VALUE"}, {}, Calls(&ConfigVerb::Set), ToolText::ChangesConfiguration},
          {"unset", {"KEY"}, {}, Calls(&ConfigVerb::Unset), ToolText::ChangesConfiguration}};
}

int ConfigVerb::Show(const Arguments&, const CommandReport& report, std::ostream& out) {
  DebugConfigFile config;
  if (!config.Load()) return report.Failure("cannot read " + config.HostPath());
  for (const auto& line : config.Lines()) out << line << "\n";
  return kExitOk;
}

int ConfigVerb::Get(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& name = args.Operand(0);
  if (!FindKey(name)) return report.UsageError(UnknownKey(name));
  DebugConfigFile config;
  if (!config.Load()) return report.Failure("cannot read " + config.HostPath());
  const auto value = config.Get(name);
  if (!value) return report.Failure(name + " is not set");
  out << *value << "\n";
  return kExitOk;
}

int ConfigVerb::Set(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& name = args.Operand(0);
  const std::string& value = args.Operand(1);
  const Key* key = FindKey(name);
  if (!key) return report.UsageError(UnknownKey(name));
  if (!Fits(*key, value)) return report.UsageError(CommandReport::BadValue(name, value, key->expected));
  const auto problem = DebugConfigFile::Edit([&](DebugConfigFile& config) { config.Set(name, value); });
  if (problem) return report.Failure(*problem);
  out << name << " set to " << value << " in " << DebugConfigFile().HostPath() << "\n";
  return kExitOk;
}

int ConfigVerb::Unset(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& name = args.Operand(0);
  if (!FindKey(name)) return report.UsageError(UnknownKey(name));
  bool wasSet = false;
  const auto problem = DebugConfigFile::Edit([&](DebugConfigFile& config) {
    wasSet = config.Get(name).has_value();
    config.Unset(name);
  });
  if (problem) return report.Failure(*problem);
  out << name << (wasSet ? " unset in " : " was not set in ") << DebugConfigFile().HostPath() << "\n";
  return kExitOk;
}
