#include "tools/ocelctl/LogVerb.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/ocelctl/DebugConfigFile.h"
#include "standin/Paths.h"

namespace {

constexpr std::array<const char*, 6> kLevels = {"nologs", "exception", "error", "warning", "general", "verbose"};
constexpr std::array<std::pair<const char*, long long>, 6> kCategories = {{{"undrventry", 0x100},
                                                                           {"sqlqueries", 0x200},
                                                                           {"memorymgt", 0x400},
                                                                           {"performance", 0x800},
                                                                           {"bidi", 0x1000},
                                                                           {"reserved", 0x2000}}};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string LogFile(const char16_t* name) { return standin::HostPath(std::u16string(u"C:\\ZLOG\\") + name); }

// The log file is UTF-16LE; the terminal wants UTF-8.
std::string Utf16LeToUtf8(const std::string& bytes) {
  std::u16string wide(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  if (wide.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(size > 0 ? size : 0, '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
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

int LogVerb::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << Usage();
    return kExitUsage;
  }
  const std::string& action = args.front();
  if (action == "enable") return Enable({args.begin() + 1, args.end()}, out, err);
  if (args.size() > 1) {
    err << "ocelctl log " << action << ": unexpected argument '" << args[1] << "'\n";
    return kExitUsage;
  }
  if (action == "disable") return Disable(out, err);
  if (action == "show") return Show(out, err);
  if (action == "clear") return Clear(out, err);
  err << "ocelctl log: unknown action '" << action << "'\n" << Usage();
  return kExitUsage;
}

int LogVerb::Enable(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string level = "verbose";
  std::string target = "file";
  std::vector<std::string> categories;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size() || (option != "--level" && option != "--category" && option != "--target")) {
      err << "ocelctl log enable: bad argument '" << option << "'\n";
      return kExitUsage;
    }
    const std::string& value = args[++i];
    if (option == "--level") level = value;
    if (option == "--category") categories.push_back(value);
    if (option == "--target") target = value;
  }
  long long mask = MaskFor(level, categories);
  if (mask < 0) {
    err << "ocelctl log enable: unknown level or category\n";
    return kExitUsage;
  }
  if (target != "file" && target != "debugger") {
    err << "ocelctl log enable: target must be file or debugger\n";
    return kExitUsage;
  }
  DebugConfigFile config;
  if (!config.Load()) {
    err << "ocelctl log enable: cannot read " << config.HostPath() << "\n";
    return kExitFailure;
  }
  config.Set("logs_debug", "0,0," + std::to_string(mask));
  config.Set("logs_output_target", target == "file" ? "1" : "0");
  if (!config.Save()) {
    err << "ocelctl log enable: cannot write " << config.HostPath() << "\n";
    return kExitFailure;
  }
  out << "logging enabled (mask " << mask << ", " << target << ") in " << config.HostPath() << "\n";
  return kExitOk;
}

int LogVerb::Disable(std::ostream& out, std::ostream& err) {
  DebugConfigFile config;
  if (!config.Load()) {
    err << "ocelctl log disable: cannot read " << config.HostPath() << "\n";
    return kExitFailure;
  }
  config.Unset("logs_debug");
  config.Unset("logs_output_target");
  if (!config.Save()) {
    err << "ocelctl log disable: cannot write " << config.HostPath() << "\n";
    return kExitFailure;
  }
  out << "logging disabled\n";
  return kExitOk;
}

int LogVerb::Show(std::ostream& out, std::ostream& err) {
  std::ifstream in(LogFile(u"zlog.csv"), std::ios::binary);
  if (!in) {
    err << "ocelctl log show: no log at " << LogFile(u"zlog.csv") << "\n";
    return kExitFailure;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text = Utf16LeToUtf8(bytes);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  out << text;
  return kExitOk;
}

int LogVerb::Clear(std::ostream& out, std::ostream& err) {
  std::error_code ec;
  for (const char16_t* name : {u"zlog.csv", u"zlog_old.csv"}) std::filesystem::remove(LogFile(name), ec);
  if (ec) {
    err << "ocelctl log clear: " << ec.message() << "\n";
    return kExitFailure;
  }
  out << "log cleared\n";
  return kExitOk;
}
