// The account-ID list of a printer: the file "AccountIDs.csv" that an administrator may place
// below the common application-data folder. Its full path is stored once per printer in printer
// data "AccountIDFileLocation"; reading it gives the ids in file order. A line (UTF-8, at most
// LineBytes bytes, read in text mode) holds ids separated by ';'; an empty line ends the list.
#pragma once

#include <windows.h>

#include <functional>
#include <list>
#include <string>
#include <string_view>

class CAccountIDConf {
 public:
  // The file below the common application-data folder.
  static constexpr WCHAR RelativeFileName[] = u"\\QX\\AccountIDs.csv";
  static constexpr WCHAR LocationValue[] = u"AccountIDFileLocation";
  static constexpr size_t LineBytes = 1023;
  // The file is anyone's to write: no more ids than this are taken from it.
  static constexpr size_t MaxAccountIDs = 4096;
  // Reads up to the given number of bytes into the buffer; 0 at the end or on failure.
  using ByteSource = std::function<DWORD(char* buffer, DWORD bytes)>;

  // The relative name is not owned; the printer handle is borrowed.
  CAccountIDConf(LPCWSTR relativeFileName, HANDLE hPrinter) : m_pwszFileName(relativeFileName), m_hPrinter(hPrinter) {}

  // The full path (the folder and the relative name) into the printer data; the SetPrinterDataW
  // status, 0 on success.
  [[nodiscard]] DWORD GetAccountIDFilename();
  [[nodiscard]] DWORD SetAccountIDFileURLInReg(LPCWSTR path);
  // The stored path into a buffer of MAX_PATH characters; empty when none can be read.
  void GetAccountIDFileURLInReg(LPWSTR path);
  // The ids of the stored file, appended to the list: 0, or ZORU_FAILURE when the file does not
  // open.
  [[nodiscard]] DWORD ReadAccountIDs(std::list<std::u16string>& ids);

  // The lines of a text-mode byte stream up to its end, an empty line or an overlong line, each
  // through ParseAccountIDLine; stops at MaxAccountIDs ids.
  static void ReadAccountIDLines(const ByteSource& source, std::list<std::u16string>& ids);
  // One line (without its line end; at most LineBytes bytes) as UTF-8 into its ids: every piece
  // before a ';' (also an empty one) and a non-empty last piece. False when the list is full.
  static bool ParseAccountIDLine(std::string_view line, std::list<std::u16string>& ids);

 private:
  LPCWSTR m_pwszFileName;
  HANDLE m_hPrinter;
};
