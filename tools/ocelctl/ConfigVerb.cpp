/*
 * Carries out show, get, set and unset on the debug configuration file, each as one action that
 * returns an exit code. Apart from show, each looks its key up in one fixed table first, so an
 * unknown name ends as a usage error before the file is touched. Reads load the file themselves,
 * while changes run as a callback inside DebugConfigFile::Edit, whose returned problem text
 * becomes the failure message. Results go to the output stream only once the file work has
 * succeeded.
 */
#include "tools/ocelctl/ConfigVerb.h"

#include <algorithm>
#include <regex>

#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// A key the system reads, and the values its reader understands as meant.
struct Key {
  const char* name;
  const char* pattern;
  unsigned long maximum;  // of a number; 0 for other values
  ToolText expected;
};

// The overrides are read as decimal numbers cut to 16 bits; only a lower-case "true" switches the
// forced port on (any other text, "True" too, leaves it off); the logger takes the third number of
// logs_debug as its mask and knows two targets.
constexpr Key kKeys[] = {
    {"LanguageID", "[0-9]{1,5}", 0xFFFF, ToolText::ExpectsLanguageId},
    {"UserGeoID", "[0-9]{1,5}", 0xFFFF, ToolText::ExpectsGeoId},
    {"ForceLocalPort", "true|false", 0, ToolText::ExpectsTrueOrFalse},
    {"logs_debug", "[0-9]{1,9},[0-9]{1,9},[0-9]{1,9}", 0, ToolText::ExpectsThreeNumbers},
    {"logs_output_target", "[01]", 0, ToolText::ExpectsLogTarget},
};

// The match is exact and case-sensitive, so "languageid" gives null. The pointer leads into the
// static table and stays valid.
const Key* FindKey(const std::string& name) {
  const auto key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const Key& k) { return name == k.name; });
  return key == std::end(kKeys) ? nullptr : key;
}

std::string UnknownKey(const std::string& name) {
  std::vector<std::string> names;
  for (const Key& key : kKeys) names.push_back(key.name);
  return ToolTexts::Text(ToolText::UnknownKey, {name, CommandReport::Alternatives(names)});
}

// The pattern must match the whole value, and it runs first because std::stoul throws on text
// without digits. For LanguageID, "70000" passes the five-digit pattern but fails the maximum of
// 65535; "true" has maximum 0 and is never converted.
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

// The operand names listed here match the positions the handlers read: KEY is Operand(0), VALUE is
// Operand(1).
std::vector<Verb::Action> ConfigVerb::Actions() {
  return {{"show", {}, {}, Calls(&ConfigVerb::Show)},
          {"get", {"KEY"}, {}, Calls(&ConfigVerb::Get)},
          {"set", {"KEY", "VALUE"}, {}, Calls(&ConfigVerb::Set), ToolText::ChangesConfiguration},
          {"unset", {"KEY"}, {}, Calls(&ConfigVerb::Unset), ToolText::ChangesConfiguration}};
}

// Prints every line the file object returns, with no filtering by the key table.
int ConfigVerb::Show(const Arguments&, const CommandReport& report, std::ostream& out) {
  DebugConfigFile config;
  if (!config.Load()) return report.Failure(ToolTexts::Text(ToolText::FileNotRead, {config.HostPath()}));
  for (const auto& line : config.Lines()) out << line << "\n";
  return kExitOk;
}

int ConfigVerb::Get(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& name = args.Operand(0);
  if (!FindKey(name)) return report.UsageError(UnknownKey(name));
  DebugConfigFile config;
  if (!config.Load()) return report.Failure(ToolTexts::Text(ToolText::FileNotRead, {config.HostPath()}));
  const auto value = config.Get(name);
  // A known key that is absent is a failure here, whereas unset accepts it.
  if (!value) return report.Failure(ToolTexts::Text(ToolText::KeyNotSet, {name}));
  out << *value << "\n";
  return kExitOk;
}

int ConfigVerb::Set(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& name = args.Operand(0);
  const std::string& value = args.Operand(1);
  const Key* key = FindKey(name);
  if (!key) return report.UsageError(UnknownKey(name));
  // Checked before Edit, so a rejected value changes nothing. An accepted one is stored as typed,
  // leading zeros included.
  if (!Fits(*key, value))
    return report.UsageError(CommandReport::BadValue(name, value, ToolTexts::Text(key->expected)));
  const auto problem = DebugConfigFile::Edit([&](DebugConfigFile& config) { config.Set(name, value); });
  if (problem) return report.Failure(*problem);
  out << ToolTexts::Text(ToolText::KeySet, {name, value, DebugConfigFile().HostPath()}) << "\n";
  return kExitOk;
}

int ConfigVerb::Unset(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& name = args.Operand(0);
  if (!FindKey(name)) return report.UsageError(UnknownKey(name));
  bool wasSet = false;
  const auto problem = DebugConfigFile::Edit([&](DebugConfigFile& config) {
    // Must be read before the removal, which would otherwise make each key look as if it had been
    // absent.
    wasSet = config.Get(name).has_value();
    config.Unset(name);
  });
  if (problem) return report.Failure(*problem);
  out << ToolTexts::Text(wasSet ? ToolText::KeyUnset : ToolText::KeyWasNotSet, {name, DebugConfigFile().HostPath()})
      << "\n";
  return kExitOk;
}
