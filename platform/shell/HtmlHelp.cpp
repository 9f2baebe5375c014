// HtmlHelpW: the request is split into the compiled help file and its topic and recorded.
#include <htmlhelp.h>
#include <windows.h>

#include <string>

#include "LaunchJournal.h"

namespace {

constexpr char16_t kTopicSeparator[] = u"::";

}  // namespace

extern "C" HWND WINAPI HtmlHelpW(HWND, LPCWSTR pszFile, UINT uCommand, DWORD_PTR) {
  standin::ShellLaunch launch;
  launch.function = u"HtmlHelpW";
  launch.showCommand = uCommand;
  std::u16string request = pszFile != nullptr ? pszFile : u"";
  // A window type after '>' chooses the viewer's frame, not the file.
  if (const size_t window = request.find(u'>'); window != std::u16string::npos) request.resize(window);
  const size_t separator = request.find(kTopicSeparator);
  launch.file = request.substr(0, separator);
  if (separator != std::u16string::npos) launch.parameters = request.substr(separator + 2);
  if (launch.file.empty()) {
    launch.error = uCommand == HH_CLOSE_ALL ? 0 : ERROR_INVALID_PARAMETER;
  } else if (GetFileAttributesW(launch.file.c_str()) == INVALID_FILE_ATTRIBUTES) {
    launch.error = ERROR_FILE_NOT_FOUND;
  } else {
    launch.program = launch.file;
  }
  standin::shell::LaunchJournal::Record(launch);
  return nullptr;
}
