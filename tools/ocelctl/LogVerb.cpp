#include "tools/ocelctl/LogVerb.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/TextConversion.h"
#include "standin/Paths.h"

namespace {

constexpr std::array<const char*, 6> kLevels = {"nologs", "exception", "error", "warning", "general", "verbose"};
constexpr std::array<std::pair<const char*, long long>, 6> kCategories = {{{"undrventry", 0x100},
                                                                           {"sqlqueries", 0x200},
                                                                           {"memorymgt", 0x400},
                                                                           {"performance", 0x800},
                                                                           {"bidi", 0x1000},
                                                                           {"reserved", 0x2000}}};

std::string LogFile(const char16_t* name) { return standin::HostPath(std::u16string(u"C:\\ZLOG\\") + name); }

// The log file is UTF-16LE; the terminal wants UTF-8.
std::string Utf16LeToUtf8(const std::string& bytes) {
  std::u16string wide(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return WideToUtf8(wide);
}

}  // namespace

std::string LogVerb::Usage() const {
  return "usage: ocelctl log enable [--level LEVEL] [--category NAME]... [--target file|debugger]\n"
         "       ocelctl log disable | show | clear\n\n"
         "LEVEL is 0-5 or exception, error, warning, general, verbose (default verbose).\n"
         "NAME is undrventry, sqlqueries, memorymgt, performance, bidi or reserved: lines of an\n"
         "enabled category are written even above the level.\n"
         "The log is C:\\ZLOG\\zlog.csv in the system root; each library reads the setting when it\n"
         "first logs in a process.\n";
}

long long LogVerb::MaskFor(const std::string& level, const std::vector<std::string>& categories) {
  long long mask = -1;
  std::string name = Lower(level);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '5') mask = name[0] - '0';
  for (size_t i = 0; i < kLevels.size(); ++i)
    if (name == kLevels[i]) mask = static_cast<long long>(i);
  if (mask < 0) return -1;
  for (const auto& category : categories) {
    auto it = std::find_if(kCategories.begin(), kCategories.end(),
                           [&](const auto& entry) { return Lower(category) == entry.first; });
    if (it == kCategories.end()) return -1;
    mask |= it->second;
  }
  return mask;
}

std::vector<Verb::Action> LogVerb::Actions() {
  return {{"enable", {}, {{"--level"}, {"--category", true, true}, {"--target"}}, Calls(&LogVerb::Enable)},
          {"disable", {}, {}, Calls(&LogVerb::Disable)},
          {"show", {}, {}, Calls(&LogVerb::Show)},
          {"clear", {}, {}, Calls(&LogVerb::Clear)}};
}

int LogVerb::Enable(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string level = args.Value("--level").value_or("verbose");
  const std::string target = args.Value("--target").value_or("file");
  const std::vector<std::string> categories = args.Values("--category");
  if (MaskFor(level, {}) < 0)
    return report.UsageError(
        CommandReport::BadValue("--level", level, "0-5, exception, error, warning, general or verbose"));
  for (const std::string& category : categories) {
    if (MaskFor(level, {category}) < 0)
      return report.UsageError(CommandReport::BadValue(
          "--category", category, "undrventry, sqlqueries, memorymgt, performance, bidi or reserved"));
  }
  if (target != "file" && target != "debugger")
    return report.UsageError(CommandReport::BadValue("--target", target, "file or debugger"));
  const long long mask = MaskFor(level, categories);
  const auto problem = DebugConfigFile::Edit([&](DebugConfigFile& config) {
    config.Set("logs_debug", "0,0," + std::to_string(mask));
    config.Set("logs_output_target", target == "file" ? "1" : "0");
  });
  if (problem) return report.Failure(*problem);
  out << "logging enabled (mask " << mask << ", " << target << ") in " << DebugConfigFile().HostPath() << "\n";
  return kExitOk;
}

int LogVerb::Disable(const Arguments&, const CommandReport& report, std::ostream& out) {
  const auto problem = DebugConfigFile::Edit([](DebugConfigFile& config) {
    config.Unset("logs_debug");
    config.Unset("logs_output_target");
  });
  if (problem) return report.Failure(*problem);
  out << "logging disabled\n";
  return kExitOk;
}

int LogVerb::Show(const Arguments&, const CommandReport& report, std::ostream& out) {
  std::ifstream in(LogFile(u"zlog.csv"), std::ios::binary);
  if (!in) return report.Failure("no log at " + LogFile(u"zlog.csv") + " (ocelctl log enable switches it on)");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text = Utf16LeToUtf8(bytes);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  out << text;
  return kExitOk;
}

int LogVerb::Clear(const Arguments&, const CommandReport& report, std::ostream& out) {
  for (const char16_t* name : {u"zlog.csv", u"zlog_old.csv"}) {
    std::error_code error;
    std::filesystem::remove(LogFile(name), error);
    if (error) return report.Failure("cannot remove " + LogFile(name) + ": " + error.message());
  }
  out << "log cleared\n";
  return kExitOk;
}
