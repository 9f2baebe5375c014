#include "OutputProblem.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

#include "OutputTexts.h"
#include "standin/Paths.h"
#include "winspool.h"

namespace unidrv {
namespace {

std::string Utf8(const std::u16string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), bytes, nullptr, nullptr);
  return narrow;
}

// The system's text for an error ("The request is not supported.\r\n") as part of a sentence.
std::string SystemText(DWORD error) {
  WCHAR text[512] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                      GetThreadUILanguage(), text, 512, nullptr);
  std::string reason = Utf8(std::u16string(text, length));
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
  if (reason.empty()) return OutputTexts::Text(OutputText::SystemErrorCode, {std::to_string(error)});
  if (reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return reason;
}

}  // namespace

std::string OutputProblem::Reason(DWORD error) {
  switch (error) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return OutputTexts::Text(OutputText::FolderMissing);
    case ERROR_ACCESS_DENIED:
      return OutputTexts::Text(OutputText::AccessDenied);
    case ERROR_DISK_FULL:
      return OutputTexts::Text(OutputText::DiskIsFull);
    case ERROR_SHARING_VIOLATION:
      return OutputTexts::Text(OutputText::OpenElsewhere);
    case ERROR_FILENAME_EXCED_RANGE:
      return OutputTexts::Text(OutputText::NameTooLong);
    default:
      return SystemText(error);
  }
}

bool OutputProblem::IsTheFiles(const std::u16string& path, DWORD error) {
  if (error == ERROR_SPOOL_FILE_NOT_FOUND) return false;
  if (error != ERROR_DISK_FULL) return true;
  const bool onHost = !path.empty() && (path[0] == u'/' || (path.size() > 2 && path[1] == u':'));
  if (!onHost) return true;
  // A device (/dev/full) answers for itself.
  const std::string file = standin::HostPath(path);
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored) && !std::filesystem::is_regular_file(file, ignored)) return true;
  struct statvfs disk {};
  const std::string folder = std::filesystem::path(file).parent_path().string();
  return statvfs(folder.c_str(), &disk) != 0 || disk.f_bavail == 0;
}

std::string OutputProblem::Describe(const std::u16string& path, DWORD error) {
  // A path on a drive of the root or on the host is shown as the host spells it, as the tool's
  // own lines name the file; a share's path stays as it is.
  const bool onHost = !path.empty() && (path[0] == u'/' || (path.size() > 2 && path[1] == u':'));
  const std::string shown = onHost ? standin::HostPath(path) : Utf8(path);
  std::string reason = Reason(error);
  if (onHost && (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND)) {
    // A folder that is there but takes no new file (/proc) is not a missing folder.
    std::error_code ignored;
    if (std::filesystem::is_directory(std::filesystem::path(shown).parent_path(), ignored)) {
      reason = OutputTexts::Text(OutputText::NoFileInFolder);
    }
  }
  return OutputTexts::Text(OutputText::CannotWrite, {shown, reason});
}

}  // namespace unidrv
