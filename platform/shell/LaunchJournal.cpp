/*
 * Writes each launch to the registry and reads the launches back, next to two settings that steer
 * later launches: errors to answer for given targets, and whether launches really run. Nothing is
 * cached in memory; each call opens the keys it needs through Key and closes them on return.
 * ShellExecute asks AnswerFor and RunsLaunches first and calls Record last, with the outcome
 * filled in. The functions in namespace standin at the end only forward to these classes.
 */
#include "LaunchJournal.h"

#include <windows.h>
#include <winreg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CommandLineSplitter.h"

namespace standin::shell {

namespace {

constexpr WCHAR kShellKey[] = u"SOFTWARE\\OcelStandin\\Shell";
constexpr WCHAR kLaunchesKey[] = u"SOFTWARE\\OcelStandin\\Shell\\Launches";
constexpr WCHAR kAnswersKey[] = u"SOFTWARE\\OcelStandin\\Shell\\Answers";
constexpr WCHAR kRunValue[] = u"RunLaunches";

// One registry key, closed when it goes out of scope.
class Key {
 public:
  // The status is dropped: handle_ starts out null, so callers learn of a failure by testing the
  // key as a bool.
  static Key Create(const std::u16string& path) {
    Key key;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key.handle_, nullptr);
    return key;
  }
  // Opens for reading and creates nothing, so looking up a setting leaves no empty key behind.
  static Key Open(const std::u16string& path) {
    Key key;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key.handle_);
    return key;
  }
  // Takes the handle away from the other key, so that only one destructor closes it. Declaring
  // this constructor also rules out copies.
  Key(Key&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  ~Key() {
    if (handle_) RegCloseKey(handle_);
  }
  explicit operator bool() const { return handle_ != nullptr; }
  HKEY get() const { return handle_; }

  void SetText(LPCWSTR name, const std::u16string& text) const {
    // The size is in bytes and includes the terminating zero: "open" is stored as (4 + 1) * 2 = 10
    // bytes.
    RegSetValueExW(handle_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }
  void SetList(LPCWSTR name, const std::vector<std::u16string>& texts) const {
    std::u16string list;
    // Each text gets its own zero and one more ends the list: {"a", "bc"} becomes a, 0, b, c, 0,
    // 0, which is 6 characters or 12 bytes.
    for (const std::u16string& text : texts) list.append(text).push_back(u'\0');
    list.push_back(u'\0');
    RegSetValueExW(handle_, name, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                   static_cast<DWORD>(list.size() * sizeof(WCHAR)));
  }
  void SetNumber(LPCWSTR name, DWORD value) const {
    RegSetValueExW(handle_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }
  // The value's characters without the terminators.
  std::u16string Text(LPCWSTR name) const {
    // The first query asks only for the size in bytes, the second fills the text. A stored "open"
    // reports 10 bytes and gives 5 characters, its zero included; Terminated cuts there, and List
    // needs the zeros to find where texts end.
    DWORD size = 0;
    if (RegQueryValueExW(handle_, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return {};
    std::u16string text(size / sizeof(WCHAR), u'\0');
    if (RegQueryValueExW(handle_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
      return {};
    return text;
  }
  std::vector<std::u16string> List(LPCWSTR name) const {
    std::vector<std::u16string> texts;
    const std::u16string list = Text(name);
    // For a, 0, b, c, 0, 0 this takes "a" from 0 to 1 and "bc" from 2 to 4, then finds a zero
    // right at 5 and stops. A tail without a zero is dropped.
    for (size_t start = 0; start < list.size();) {
      const size_t end = list.find(u'\0', start);
      if (end == start || end == std::u16string::npos) break;
      texts.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    return texts;
  }
  // Any failing query gives the fallback, so a missing value and a stored fallback look the same
  // to the caller.
  DWORD Number(LPCWSTR name, DWORD fallback = 0) const {
    DWORD value = 0;
    DWORD size = sizeof(value);
    return RegQueryValueExW(handle_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS
               ? value
               : fallback;
  }

 private:
  Key() = default;
  HKEY handle_ = nullptr;
};

// Without a zero, find gives npos and substr keeps the whole text.
std::u16string Terminated(const std::u16string& text) { return text.substr(0, text.find(u'\0')); }

// Folds only A to Z; other letters stay as they are. Answers are stored and looked up through
// this, so "App.EXE" and "app.exe" name the same target.
std::u16string LowerCase(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

// The count of direct sub-keys; it stays 0 when the query fails.
DWORD LaunchCount(const Key& launches) {
  DWORD count = 0;
  RegQueryInfoKeyW(launches.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr);
  return count;
}

// 1 becomes "00000001". Record and All must both build names here, or recorded entries would not
// be found again.
std::u16string SequenceName(DWORD number) {
  char text[16];
  std::snprintf(text, sizeof(text), "%08u", number);
  return std::u16string(text, text + std::strlen(text));
}

}  // namespace

// The next number is the count of entries plus one, which holds only while they run from 1 without
// gaps. Removing entry 2 of 3 alone would make the next launch reuse number 3, so entries are only
// cleared together. If a key cannot be created, the launch is silently left out.
void LaunchJournal::Record(const ShellLaunch& launch) {
  Key launches = Key::Create(kLaunchesKey);
  if (!launches) return;
  Key entry = Key::Create(std::u16string(kLaunchesKey) + u"\\" + SequenceName(LaunchCount(launches) + 1));
  if (!entry) return;
  entry.SetText(u"Function", launch.function);
  entry.SetText(u"Verb", launch.verb);
  entry.SetText(u"File", launch.file);
  entry.SetText(u"Parameters", launch.parameters);
  entry.SetText(u"Directory", launch.directory);
  entry.SetText(u"CommandLine", launch.commandLine);
  entry.SetText(u"Program", launch.program);
  entry.SetList(u"Arguments", launch.arguments);
  entry.SetNumber(u"ShowCommand", launch.showCommand);
  entry.SetNumber(u"Error", launch.error);
  entry.SetNumber(u"Ran", launch.ran ? 1 : 0);
}

std::vector<ShellLaunch> LaunchJournal::All() {
  std::vector<ShellLaunch> all;
  Key launches = Key::Open(kLaunchesKey);
  if (!launches) return all;
  const DWORD count = LaunchCount(launches);
  // Counting up from 1 returns the launches in the order they were recorded; an entry that cannot
  // be opened is skipped.
  for (DWORD number = 1; number <= count; ++number) {
    Key entry = Key::Open(std::u16string(kLaunchesKey) + u"\\" + SequenceName(number));
    if (!entry) continue;
    ShellLaunch launch;
    launch.function = Terminated(entry.Text(u"Function"));
    launch.verb = Terminated(entry.Text(u"Verb"));
    launch.file = Terminated(entry.Text(u"File"));
    launch.parameters = Terminated(entry.Text(u"Parameters"));
    launch.directory = Terminated(entry.Text(u"Directory"));
    launch.commandLine = Terminated(entry.Text(u"CommandLine"));
    launch.program = Terminated(entry.Text(u"Program"));
    launch.arguments = entry.List(u"Arguments");
    launch.showCommand = entry.Number(u"ShowCommand");
    launch.error = entry.Number(u"Error");
    launch.ran = entry.Number(u"Ran") != 0;
    all.push_back(launch);
  }
  return all;
}

// Numbering starts again at 1 afterwards. The answers and the run setting lie outside this key and
// stay.
void LaunchJournal::Clear() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kLaunchesKey); }

DWORD LaunchJournal::AnswerFor(const std::u16string& target) {
  Key answers = Key::Open(kAnswersKey);
  return answers ? answers.Number(LowerCase(target).c_str()) : 0;
}

void LaunchJournal::SetAnswer(const std::u16string& target, DWORD error) {
  Key answers = Key::Create(kAnswersKey);
  if (!answers) return;
  // 0 means "not refused", so it removes the value instead of storing it.
  if (error == 0) {
    RegDeleteValueW(answers.get(), LowerCase(target).c_str());
  } else {
    answers.SetNumber(LowerCase(target).c_str(), error);
  }
}

bool LaunchJournal::RunsLaunches() {
  // The environment variable wins: while it is "1", SetRunsLaunches(false) has no effect. With any
  // other content the registry value decides.
  if (const char* run = std::getenv("OCEL_SHELL_RUN"); run != nullptr && std::strcmp(run, "1") == 0) return true;
  Key shell = Key::Open(kShellKey);
  return shell && shell.Number(kRunValue) != 0;
}

void LaunchJournal::SetRunsLaunches(bool run) {
  if (Key shell = Key::Create(kShellKey)) shell.SetNumber(kRunValue, run ? 1 : 0);
}

}  // namespace standin::shell

namespace standin {

std::vector<ShellLaunch> ShellLaunches() { return shell::LaunchJournal::All(); }
void ClearShellLaunches() { shell::LaunchJournal::Clear(); }
void SetShellRunsLaunches(bool run) { shell::LaunchJournal::SetRunsLaunches(run); }
void SetShellLaunchAnswer(const std::u16string& target, DWORD error) { shell::LaunchJournal::SetAnswer(target, error); }
std::vector<std::u16string> SplitCommandLine(const std::u16string& commandLine) {
  return shell::CommandLineSplitter::Split(commandLine);
}

}  // namespace standin
