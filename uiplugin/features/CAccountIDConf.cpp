#include "uiplugin/features/CAccountIDConf.h"

#include <shlobj.h>
#include <winspool.h>

#include <algorithm>
#include <string_view>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/FileHandle.h"

namespace {

constexpr char kEndOfTextFile = '\x1A';  // Ctrl+Z ends a file read in text mode
constexpr DWORD kChunkBytes = 4096;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a text-mode stream: CR LF ends a line like LF (a lone CR is text), Ctrl+Z ends the
// stream. Each line is handed over without its end; one of more than LineBytes bytes is handed
// over cut to that length and ends the reading, as does an empty line or a full list.
class TextModeLines {
 public:
  explicit TextModeLines(std::list<std::u16string>& ids) : m_ids(ids) {}

  // False once the reading has ended.
  bool Take(char byte) {
    if (m_pendingCarriageReturn) {
      m_pendingCarriageReturn = false;
      if (byte != '\n' && !Append('\r')) return false;
    }
    if (byte == '\r') {
      m_pendingCarriageReturn = true;
      return true;
    }
    if (byte == '\n') return EndLine();
    return Append(byte);
  }

  void Finish() {
    if (m_pendingCarriageReturn) {
      m_pendingCarriageReturn = false;
      if (!Append('\r')) return;
    }
    if (!m_line.empty()) EndLine();
  }

 private:
  bool Append(char byte) {
    m_line.push_back(byte);
    if (m_line.size() <= CAccountIDConf::LineBytes) return true;
    m_line.pop_back();
    EndLine();
    return false;
  }

  bool EndLine() {
    // The line's text ends at its first NUL byte, as a C string would.
    const std::string_view text(m_line.data(), std::min(m_line.size(), m_line.find('\0')));
    const bool goOn = !text.empty() && CAccountIDConf::ParseAccountIDLine(text, m_ids);
    m_line.clear();
    return goOn;
  }

  std::list<std::u16string>& m_ids;
  std::string m_line;
  bool m_pendingCarriageReturn = false;
};

}  // namespace

DWORD CAccountIDConf::GetAccountIDFilename() {
  constexpr WCHAR kMethod[] = u"CAccountIDConf::GetAccountIDFilename";
  WCHAR path[MAX_PATH] = {};
  const HRESULT folder = SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(folder)) {
    // Without the folder the name would be relative to whatever drive and folder a reader has:
    // nothing is stored.
    ZLogHRESULT(LogLevel::Error, kMethod, __LINE__, u"SHGetKnownFolderPath Failure", folder);
    return ERROR_PATH_NOT_FOUND;
  }
  if (FAILED(QXStr::QXWcsCat(path, MAX_PATH, m_pwszFileName))) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"QXWcsCat Failure");
    return ERROR_BUFFER_OVERFLOW;
  }
  return SetAccountIDFileURLInReg(path);
}

DWORD CAccountIDConf::SetAccountIDFileURLInReg(LPCWSTR path) {
  size_t length = 0;
  if (FAILED(QXStr::QXWcsLen(path, MAX_PATH, &length))) return ERROR_INVALID_PARAMETER;
  const DWORD status = SetPrinterDataW(m_hPrinter, LocationValue, REG_SZ, reinterpret_cast<const BYTE*>(path),
                                       static_cast<DWORD>((length + 1) * sizeof(WCHAR)));
  if (status != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CAccountIDConf::SetAccountIDFileURLInReg", __LINE__,
                u"SetPrinterData accountIDFileURL Failure");
  }
  return status;
}

void CAccountIDConf::GetAccountIDFileURLInReg(LPWSTR path) {
  DWORD type = 0;
  DWORD needed = 0;
  const DWORD status = GetPrinterDataW(m_hPrinter, LocationValue, &type, reinterpret_cast<BYTE*>(path),
                                       MAX_PATH * sizeof(WCHAR), &needed);
  // Only a terminated text within the buffer is a path.
  size_t length = 0;
  if (status != ERROR_SUCCESS || type != REG_SZ || needed < sizeof(WCHAR) || needed % sizeof(WCHAR) != 0 ||
      FAILED(QXStr::QXWcsLen(path, needed / sizeof(WCHAR), &length))) {
    // A printer whose list location was never stored (one just added) has no list: no fault.
    ZLogMessage(status == ERROR_FILE_NOT_FOUND ? LogLevel::General : LogLevel::Error,
                u"CAccountIDConf::GetAccountIDFileURLInReg", __LINE__, u"GetPrinterData accountIDFileURL Failure");
    path[0] = u'\0';
  }
}

DWORD CAccountIDConf::ReadAccountIDs(std::list<std::u16string>& ids) {
  WCHAR path[MAX_PATH] = {};
  GetAccountIDFileURLInReg(path);
  FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return ZORU_FAILURE;
  ReadAccountIDLines(
      [&file](char* buffer, DWORD bytes) {
        DWORD read = 0;
        return ReadFile(file.get(), buffer, bytes, &read, nullptr) ? read : 0;
      },
      ids);
  return ZORU_SUCCESS;
}

void CAccountIDConf::ReadAccountIDLines(const ByteSource& source, std::list<std::u16string>& ids) {
  TextModeLines lines(ids);
  // False once the reading has ended.
  const auto take = [&lines](char byte) {
    if (byte == kEndOfTextFile) {
      lines.Finish();
      return false;
    }
    return lines.Take(byte);
  };
  // A file saved with a UTF-8 byte-order mark, as many editors save it, starts with the mark, not
  // with its first id: the first bytes are held back until they are known not to be the mark.
  std::string firstBytes;
  bool markPassed = false;
  const auto takeAfterMark = [&](char byte) {
    if (markPassed) return take(byte);
    firstBytes.push_back(byte);
    if (kByteOrderMark.substr(0, firstBytes.size()) == firstBytes) {
      markPassed = firstBytes.size() == kByteOrderMark.size();
      return true;
    }
    markPassed = true;
    return std::all_of(firstBytes.begin(), firstBytes.end(), take);
  };
  char chunk[kChunkBytes];
  for (DWORD read; (read = source(chunk, kChunkBytes)) > 0;) {
    for (DWORD at = 0; at < read && at < kChunkBytes; ++at) {
      if (!takeAfterMark(chunk[at])) return;
    }
  }
  if (!markPassed && !std::all_of(firstBytes.begin(), firstBytes.end(), take)) return;
  lines.Finish();
}

bool CAccountIDConf::ParseAccountIDLine(std::string_view line, std::list<std::u16string>& ids) {
  WCHAR text[LineBytes + 1] = {};
  const int count =
      line.empty() ? 0
                   : MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(std::min(line.size(), LineBytes)),
                                         text, static_cast<int>(LineBytes));
  const std::u16string_view wide(text, count > 0 ? static_cast<size_t>(count) : 0);
  size_t start = 0;
  for (size_t separator; (separator = wide.find(u';', start)) != std::u16string_view::npos; start = separator + 1) {
    if (ids.size() >= MaxAccountIDs) return false;
    ids.emplace_back(wide.substr(start, separator - start));
  }
  if (start < wide.size()) {
    if (ids.size() >= MaxAccountIDs) return false;
    ids.emplace_back(wide.substr(start));
  }
  return ids.size() < MaxAccountIDs;
}
