#include "common/launch/BrowserUtils.h"

#include <shellapi.h>
#include <strsafe.h>
#include <winreg.h>

#include <string>

#include "common/diagnostics/ZLog.h"
#include "common/launch/LaunchCommandLine.h"
#include "common/ownership/RegistryKey.h"

namespace {

constexpr WCHAR kUrlHandlerProgram[] = u"\\rundll32.exe";
constexpr WCHAR kUrlHandlerEntry[] = u"url.dll,FileProtocolHandler ";
constexpr WCHAR kStartMenuInternet[] = u"SOFTWARE\\Clients\\StartMenuInternet";
constexpr WCHAR kBrowserKeyName[] = u"\\IEXPLORE.EXE";
constexpr WCHAR kOpenCommand[] = u"\\shell\\open\\command";
constexpr WCHAR kAppPaths[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

bool Started(HINSTANCE result) { return reinterpret_cast<intptr_t>(result) > 32; }

// The URL handler of the system folder: by bare name, a program of that name in the current or
// the application's folder would be started instead.
std::u16string UrlHandlerProgram() {
  WCHAR folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::u16string(folder) + kUrlHandlerProgram;
}

// The default value of an HKEY_LOCAL_MACHINE key (260 characters); false when the key does not
// open. value stays empty when the key has no usable default value.
bool ReadDefaultValue(LPCWSTR keyPath, std::u16string& value) {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return false;
  WCHAR text[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH * sizeof(WCHAR);
  DWORD type = 0;
  if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    value = text;
  }
  return true;
}

// The registered browser command: the StartMenuInternet key, else the App Paths key.
std::u16string RegisteredBrowserCommand() {
  WCHAR keyPath[MAX_PATH] = {};
  std::u16string command;
  if (FAILED(StringCchPrintfW(keyPath, MAX_PATH, u"%s%s%s", kStartMenuInternet, kBrowserKeyName, kOpenCommand))) {
    ZLogMessage(LogLevel::Error, u"BrowserUtils::LaunchInInterNetExplorer", __LINE__, u"StringCchPrintfW failed");
  } else if (ReadDefaultValue(keyPath, command)) {
    return command;
  }
  if (FAILED(StringCchPrintfW(keyPath, MAX_PATH, u"%s%s", kAppPaths, kBrowserKeyName))) {
    ZLogMessage(LogLevel::Error, u"BrowserUtils::LaunchInInterNetExplorer", __LINE__, u"StringCchPrintfW failed");
    return {};
  }
  ReadDefaultValue(keyPath, command);
  return command;
}

}  // namespace

int BrowserUtils::LaunchInDefaultBrowser(LPCWSTR url) {
  if (url == nullptr || url[0] == u'\0') return 0;
  // Opening any other text would start programs and documents, not a browser.
  if (!LaunchCommandLine::IsLaunchableUrl(url)) {
    ZLogMessage(LogLevel::Error, u"BrowserUtils::LaunchInDefaultBrowser", __LINE__, u"URL refused: %s", url);
    return 0;
  }
  HINSTANCE result = ShellExecuteW(nullptr, u"open", url, nullptr, nullptr, SW_SHOWNORMAL);
  if (Started(result)) return 1;
  if (reinterpret_cast<intptr_t>(result) != SE_ERR_ACCESSDENIED) return 0;

  // The shell may not open the URL in this context; the URL handler can.
  WCHAR parameters[MAX_PATH] = {};
  if (FAILED(StringCchPrintfW(parameters, MAX_PATH, u"%s%s", kUrlHandlerEntry, url))) {
    // A cut URL would open another page than the one asked for.
    ZLogMessage(LogLevel::Error, u"BrowserUtils::LaunchInDefaultBrowser", __LINE__, u"StringCchPrintfW failed");
    return 0;
  }
  const std::u16string handler = UrlHandlerProgram();
  if (handler.empty()) return 0;
  return Started(ShellExecuteW(nullptr, u"open", handler.c_str(), parameters, nullptr, SW_SHOWNORMAL)) ? 1 : 0;
}

int BrowserUtils::LaunchInInterNetExplorer(LPCWSTR url) {
  if (url == nullptr || url[0] == u'\0') return 0;
  if (!LaunchCommandLine::IsLaunchableUrl(url)) {
    ZLogMessage(LogLevel::Error, u"BrowserUtils::LaunchInInterNetExplorer", __LINE__, u"URL refused: %s", url);
    return 0;
  }
  // Only the program of the registered command is taken, and it is named apart from the command
  // line, so that nothing is searched for and nothing is added to the URL.
  const std::u16string program = LaunchCommandLine::ProgramOfCommand(RegisteredBrowserCommand());
  if (!program.empty() && LaunchCommandLine::StartProgram(program, LaunchCommandLine::QuoteArgument(url))) return 1;
  return LaunchInDefaultBrowser(url);
}
