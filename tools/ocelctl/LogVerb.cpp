/*
 * Implements the four actions of "ocelctl log". Enable turns a level and category names into one
 * number through MaskFor and stores it with the target in the debug configuration, and Disable
 * takes both settings out again. Show reads the log file whole, converts it to UTF-8 and either
 * prints it as it is or cuts it into records and prints those at level Error or Exception. Clear
 * deletes the current and the old log. The actions share no state in memory: what passes from one
 * run to the next is in the configuration and the log files.
 */
#include "tools/ocelctl/LogVerb.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/ocelctl/DebugConfigFile.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "tools/ocelctl/WholeFile.h"
#include "standin/Paths.h"

namespace {

// A name's position is its level number, which MaskFor puts into the mask, so the order must stay:
// "warning" is at index 3 and gives 3.
constexpr std::array<const char*, 6> kLevels = {"nologs", "exception", "error", "warning", "general", "verbose"};
// Each category is one bit above the values 0 to 5 of the levels, so that a level and several
// categories can be joined with OR without disturbing each other.
constexpr std::array<std::pair<const char*, long long>, 6> kCategories = {{{"undrventry", 0x100},
                                                                           {"sqlqueries", 0x200},
                                                                           {"memorymgt", 0x400},
                                                                           {"performance", 0x800},
                                                                           {"bidi", 0x1000},
                                                                           {"reserved", 0x2000}}};

std::string LogFile(const char16_t* name) { return standin::HostPath(std::u16string(u"C:\\ZLOG\\") + name); }

// The log file is UTF-16LE; the terminal wants UTF-8.
std::string Utf16LeToUtf8(const std::string& bytes) {
  // Two bytes make one character; the division drops an odd last byte, so the loop never reads
  // past the end.
  std::u16string wide(bytes.size() / 2, u'\0');
  // The low byte comes first: 0x41 0x00 gives 0x0041, "A". Without the casts to unsigned char a
  // byte of 0x80 or more could be sign-extended and spoil the other half.
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return WideToUtf8(wide);
}

// The start of a record's seventh field, the quoted library: after the six plain fields (date,
// time, milliseconds, address, process and thread), none of which holds a comma or a quote.
size_t LibraryField(const std::string& record) {
  size_t at = 0;
  for (int field = 0; field < 6; ++field) {
    at = record.find_first_of(",\"", at);
    // A quote met before the comma, or no comma at all, means that this is not the run of six
    // plain fields.
    if (at == std::string::npos || record[at] != ',') return std::string::npos;
    ++at;
  }
  // The sixth comma may be the last character of the text, hence the bounds check before the quote
  // is looked at.
  return at < record.size() && record[at] == '"' ? at : std::string::npos;
}

// A record starts with its date, "d/m/yyyy,", and its six plain fields: a line that does not is
// a line break inside the message of the record before it.
bool StartsRecord(const std::string& line) {
  size_t at = 0;
  // For "16/12/2026," the position moves from 0 to 3, 6 and 11. Message text such as "1/2/3,lines"
  // passes this loop too, which is why the six fields are checked as well.
  for (const char separator : {'/', '/', ','}) {
    const size_t digits = line.find_first_not_of("0123456789", at);
    // Finding the separator at once, with no digit before it, is refused as well.
    if (digits == std::string::npos || digits == at || line[digits] != separator) return false;
    at = digits + 1;
  }
  return LibraryField(line) != std::string::npos;
}

// Cuts the text into records that keep their line feeds, so that joined together they give the
// text again, and a message of several lines stays in one piece.
std::vector<std::string> Records(const std::string& text) {
  std::vector<std::string> records;
  size_t at = 0;
  while (at < text.size()) {
    // Without a line feed the search gives npos, and the minimum makes the last line end with the
    // text.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at + (end < text.size() ? 1 : 0));
    // The first line opens a record whatever it looks like, as there is none before it to append
    // to.
    if (records.empty() || StartsRecord(line)) {
      records.push_back(line);
    } else {
      records.back() += line;
    }
    at = end + 1;
  }
  return records;
}

// Whether a record is at level Exception or Error: its eighth field, after the quoted library,
// names the categories and then the level.
bool IsErrorRecord(const std::string& record) {
  const size_t library = LibraryField(record);
  if (library == std::string::npos) return false;
  // Starting after the opening quote finds the quote that closes the library; the levels begin
  // three characters on, past the quote, comma and quote.
  const size_t levelsAt = record.find("\",\"", library + 1);
  if (levelsAt == std::string::npos) return false;
  const size_t levelsEnd = record.find('"', levelsAt + 3);
  if (levelsEnd == std::string::npos) return false;
  const std::string levels = record.substr(levelsAt + 3, levelsEnd - levelsAt - 3);
  // In "UndrvEntry/Exception" the level is what follows the last slash. A field without a slash is
  // compared whole, so "Error" matches and "UndrvEntry" does not. The message is never looked at,
  // so the word Error in it does not count.
  const size_t slash = levels.rfind('/');
  const std::string level = slash == std::string::npos ? levels : levels.substr(slash + 1);
  return level == "Error" || level == "Exception";
}

}  // namespace

// The names, the range and the default level given here repeat kLevels, kCategories and the
// default in Enable, and have to change with them.
std::string LogVerb::Usage() const {
  return "usage: ocelctl log enable [--level LEVEL] [--category NAME]... [--target file|debugger]\n"
         "       ocelctl log show [--errors]\n"
         "       ocelctl log disable | clear\n\n"
         "LEVEL is 0-5 or exception, error, warning, general, verbose (default warning: errors and\n"
         "warnings, what telling why something failed needs; general and verbose add every step).\n"
         "NAME is undrventry, sqlqueries, memorymgt, performance, bidi or reserved: lines of an\n"
         "enabled category are written even above the level.\n"
         "The log is C:\\ZLOG\\zlog.csv in the system root; each library reads the setting when it\n"
         "first logs in a process. A library starting to log moves a log above 10,000,000 bytes to\n"
         "C:\\ZLOG\\zlog_old.csv, replacing the one there.\n"
         "Each record is one line of comma-separated fields: date (day/month/year), time, milliseconds\n"
         "since the library's record before, an address, process id, thread id, then in quotes the\n"
         "library, the categories and level, the message, the function and the source line.\n"
         "show --errors shows only the records at level error or exception: a command of this tool\n"
         "that fails logs its reason there, under the function \"ocelctl\"; work that went well logs none.\n";
}

// Letter case does not matter, and a category given twice changes nothing. "warning" with "bidi"
// gives 3 | 0x1000 = 4099.
long long LogVerb::MaskFor(const std::string& level, const std::vector<std::string>& categories) {
  long long mask = -1;
  std::string name = Lower(level);
  // Only a single digit counts as a number; "10" stays unknown and gives -1.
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
  return {{"enable",
           {},
           {{"--level"}, {"--category", true, true}, {"--target"}},
           Calls(&LogVerb::Enable),
           ToolText::SwitchesLogOn},
          {"disable", {}, {}, Calls(&LogVerb::Disable), ToolText::SwitchesLogOff},
          {"show", {}, {{"--errors", false}}, Calls(&LogVerb::Show)},
          {"clear", {}, {}, Calls(&LogVerb::Clear), ToolText::ClearsLog}};
}

// Checks every option before the configuration is touched, so a usage error leaves the settings as
// they were.
int LogVerb::Enable(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string level = args.Value("--level").value_or("warning");
  const std::string target = args.Value("--target").value_or("file");
  const std::vector<std::string> categories = args.Values("--category");
  // The level is tried without categories first, so that a -1 here can only be the level's fault.
  if (MaskFor(level, {}) < 0)
    return report.UsageError(CommandReport::BadValue("--level", level, ToolTexts::Text(ToolText::ExpectsLogLevel)));
  for (const std::string& category : categories) {
    // With the level known to be good, a -1 now points at this one category, which the message can
    // then name.
    if (MaskFor(level, {category}) < 0)
      return report.UsageError(
          CommandReport::BadValue("--category", category, ToolTexts::Text(ToolText::ExpectsLogCategory)));
  }
  if (target != "file" && target != "debugger")
    return report.UsageError(
        CommandReport::BadValue("--target", target, ToolTexts::Text(ToolText::ExpectsFileOrDebugger)));
  const long long mask = MaskFor(level, categories);
  const auto problem = DebugConfigFile::Edit([&](DebugConfigFile& config) {
    // The mask is the third number: level general with sqlqueries is 4 | 0x200, stored as
    // "0,0,516".
    config.Set("logs_debug", "0,0," + std::to_string(mask));
    config.Set("logs_output_target", target == "file" ? "1" : "0");
  });
  if (problem) return report.Failure(*problem);
  out << ToolTexts::Text(ToolText::LoggingEnabled, {std::to_string(mask), target, DebugConfigFile().HostPath()})
      << "\n";
  return kExitOk;
}

// Removes both settings that Enable writes. The log files stay, so what was logged can still be
// shown.
int LogVerb::Disable(const Arguments&, const CommandReport& report, std::ostream& out) {
  const auto problem = DebugConfigFile::Edit([](DebugConfigFile& config) {
    config.Unset("logs_debug");
    config.Unset("logs_output_target");
  });
  if (problem) return report.Failure(*problem);
  out << ToolTexts::Text(ToolText::LoggingDisabled) << "\n";
  return kExitOk;
}

int LogVerb::Show(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::optional<std::string> bytes = ReadWholeFile(LogFile(u"zlog.csv"));
  if (!bytes) return report.Failure(ToolTexts::Text(ToolText::NoLog, {LogFile(u"zlog.csv")}));
  std::string text = Utf16LeToUtf8(*bytes);
  // Carriage returns go before the text is split or printed, so lines end in a line feed alone in
  // both forms of the output.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  if (!args.Has("--errors")) {
    out << text;
    return kExitOk;
  }
  for (const std::string& record : Records(text)) {
    // The record brings its own line feed, so none is added.
    if (IsErrorRecord(record)) out << record;
  }
  return kExitOk;
}

int LogVerb::Clear(const Arguments&, const CommandReport& report, std::ostream& out) {
  for (const char16_t* name : {u"zlog.csv", u"zlog_old.csv"}) {
    std::error_code error;
    // With an error code this call does not throw, and a file that is not there is no error:
    // clearing when nothing was logged succeeds.
    std::filesystem::remove(LogFile(name), error);
    // The first failure ends the loop. When it is the old log that cannot be removed, the current
    // one is already gone.
    if (error) {
      return report.Failure(ToolTexts::Text(
          ToolText::FileNotRemoved,
          {LogFile(name), CommandReport::SystemError(standin::HostPathError(error.value(), LogFile(name)))}));
    }
  }
  out << ToolTexts::Text(ToolText::LogCleared) << "\n";
  return kExitOk;
}
