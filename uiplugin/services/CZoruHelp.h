// The driver's compiled help: the file for the user's UI language is extracted once from the help
// cabinet among the driver's files into the user's temporary folder under a random name, and its
// path is remembered per user and printer; a help request opens one topic of it.
#pragma once

#include <windows.h>

#include <string>

class CPrinterService;

class CZoruHelp {
 public:
  static constexpr size_t CodeChars = 64;

  CZoruHelp() = default;
  virtual ~CZoruHelp() = default;
  CZoruHelp(const CZoruHelp&) = delete;
  CZoruHelp& operator=(const CZoruHelp&) = delete;

  // Finds or extracts the printer's help file; 1 in every case.
  int ExtractHelpFile(LPCWSTR printerName);
  // Opens the topic "<file>::/<help id>.html" in the help viewer over the owner window.
  virtual void DisplayHelpTopic(HWND owner, DWORD helpId);

  LPCWSTR HelpFilePath() const { return m_wcsHelpFilePath; }

  // The help file's member name in the cabinet: the first three characters of the cabinet's name,
  // the language code, then the name's piece after the "L" (pieces split at "L" and ".") and
  // ".CHM"; the path becomes the temporary folder and that name. False without a backslash in the
  // cabinet's path or when the path does not fit.
  bool getHelpFileName(LPCWSTR cabinetPath, LPCWSTR tempFolder, std::u16string& memberName);
  // The language code of the user's UI language: the row of the same primary and sublanguage,
  // else the first row of the primary language, else "EN".
  static std::u16string extractLangID();

 private:
  // The member name of the cabinet's file name for a language code; empty without a piece.
  static std::u16string MemberName(const std::u16string& cabinetName, const std::u16string& code);
  // Extracts the member into a fresh random file of the temporary folder; false when nothing was
  // written.
  bool ExtractMember(CPrinterService& service, LPCWSTR tempFolder, const std::u16string& memberName);
  // The remembered path when it names a file of the user's temporary folder that can be read.
  bool ReadStoredPath(HANDLE printer, LPCWSTR tempFolder);
  void StorePath(HANDLE printer);

  WCHAR m_wcsHelpFilePath[MAX_PATH] = {};
};
