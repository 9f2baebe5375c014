/*
 * Finds the compiled help file for a printer and opens topics in it. ExtractHelpFile() first tries
 * the path remembered in the registry; otherwise it builds a member name from the cabinet's name
 * and the UI language, extracts that member to a randomly named file, retries with English and
 * stores the path. The steps share m_wcsHelpFilePath and overwrite it as they go, so
 * DisplayHelpTopic() needs an earlier ExtractHelpFile() on the same object.
 */
#include "uiplugin/services/CZoruHelp.h"

#include <htmlhelp.h>
#include <strsafe.h>

#include <algorithm>
#include <vector>

#include "common/diagnostics/ZLog.h"
#include "common/identity/DebugOverrides.h"
#include "common/ownership/FileHandle.h"
#include "common/ownership/LocalBlock.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "common/zdf/CZoruCabExtraction.h"

namespace {

constexpr WCHAR kHelpKey[] = u"HELPFileInfo";
constexpr WCHAR kHelpValue[] = u"CHMFile";
constexpr WCHAR kCodeEnglish[] = u"EN";

// The primary language is the low 10 bits of a LANGID and the sublanguage the bits above them,
// matching the split made in extractLangID().
struct LanguageCode {
  WORD primary;
  WORD sub;
  const char16_t* code;
};

// Searched in this order: the first row of a primary language is its fall-back.
constexpr LanguageCode kLanguageCodes[] = {
    {0, 0, u"EN"},  {3, 0, u"CA"},  {4, 0, u"HC"},  {4, 1, u"HT"},  {4, 2, u"HC"},  {4, 3, u"HT"},  {4, 4, u"HC"},
    {4, 5, u"HT"},  {7, 0, u"DE"},  {9, 0, u"EN"},  {10, 0, u"ES"}, {12, 0, u"FR"}, {16, 0, u"IT"}, {17, 0, u"JA"},
    {18, 0, u"KO"}, {19, 0, u"NL"}, {21, 0, u"PL"}, {22, 0, u"PT"}, {25, 0, u"RU"},
};

// Each character maps to exactly one, so the length is kept and ReadStoredPath() can compare
// prefixes by the folder's length.
std::u16string UpperCase(std::u16string text) {
  for (char16_t& c : text) c = static_cast<char16_t>(towupper(c));
  return text;
}

// The pieces of a text between the separators, empty pieces left out.
std::vector<std::u16string> Pieces(const std::u16string& text, const std::u16string& separators) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(separators, start);
    // Two separators in a row, or one at the start, give end == start and add nothing. With no
    // separator left, npos makes substr() take the rest of the text.
    if (end != start) pieces.push_back(text.substr(start, end == std::u16string::npos ? end : end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return pieces;
}

}  // namespace

// Language 0x0804 splits into primary 4 and sublanguage 2. The row {4, 0} is noted as fall-back,
// then {4, 2} matches exactly and gives "HC". 0x0407 gives 7 and 1, finds only {7, 0} and so ends
// with "DE".
std::u16string CZoruHelp::extractLangID() {
  constexpr WCHAR kMethod[] = u"CZoruHelp::extractLangID";
  LANGID language = 0;
  GetOverridableUILanguage(&language);
  const WORD primary = static_cast<WORD>(language & 0x3FF);
  const WORD sub = static_cast<WORD>(language >> 10);
  std::u16string code;
  for (const LanguageCode& row : kLanguageCodes) {
    if (row.primary != primary) continue;
    if (row.sub == sub) return row.code;
    // Only the first row of the primary language is kept, while the loop goes on looking for an
    // exact match. The message is therefore logged even when such a match follows.
    if (code.empty()) {
      ZLogMessage(LogLevel::Verbose, kMethod, __LINE__,
                  u"No match found in the Language Identifier. Processing primary ID locale help file");
      code = row.code;
    }
  }
  if (code.empty()) {
    ZLogMessage(LogLevel::Verbose, kMethod, __LINE__,
                u"No match found in the Language Identifier. Processing English locale help file");
    code = kCodeEnglish;
  }
  return code;
}

// A null cabinet path is treated as empty and fails for want of a backslash, leaving memberName
// untouched. The folder and the name are joined directly, so tempFolder must end in a backslash.
bool CZoruHelp::getHelpFileName(LPCWSTR cabinetPath, LPCWSTR tempFolder, std::u16string& memberName) {
  const std::u16string path = cabinetPath != nullptr ? cabinetPath : u"";
  const size_t slash = path.rfind(u'\\');
  if (slash == std::u16string::npos) return false;
  memberName = MemberName(path.substr(slash + 1), extractLangID());
  if (FAILED(StringCchCopyW(m_wcsHelpFilePath, MAX_PATH, tempFolder)) ||
      FAILED(StringCchCatW(m_wcsHelpFilePath, MAX_PATH, memberName.c_str()))) {
    ZLogMessage(LogLevel::Error, u"CZoruHelp::getHelpFileName", __LINE__, u"QXWcsCat Failure");
    return false;
  }
  return true;
}

std::u16string CZoruHelp::MemberName(const std::u16string& cabinetName, const std::u16string& code) {
  // The split is case-sensitive and happens at every "L". "QXIHL41.CAB" gives "QXIH", "41" and
  // "CAB"; with code "EN" the result is "QXI" + "EN" + "41" + ".CHM".
  const std::vector<std::u16string> pieces = Pieces(cabinetName, u"L.");
  std::u16string memberName;
  if (!pieces.empty()) memberName = pieces[0].substr(0, 3) + code;
  if (pieces.size() > 1) memberName += pieces[1] + u".CHM";
  return memberName;
}

bool CZoruHelp::ExtractMember(CPrinterService& service, LPCWSTR tempFolder, const std::u16string& memberName) {
  // Each call asks for a new name, which replaces the path built by getHelpFileName(); the English
  // retry thus gets a name of its own.
  service.getRandomFileName(tempFolder, m_wcsHelpFilePath, CPrinterService::RandomHelpFile);
  if (m_wcsHelpFilePath[0] == 0) return false;
  CZoruCabExtraction extraction;
  // A member not extracted leaves no file, which is looked at next.
  static_cast<void>(extraction.ExtractFile(memberName.c_str(), m_wcsHelpFilePath, service.QXIHLFilePath()));
  return GetFileAttributesW(m_wcsHelpFilePath) != INVALID_FILE_ATTRIBUTES;
}

int CZoruHelp::ExtractHelpFile(LPCWSTR printerName) {
  CPrinterService service(printerName);
  if (!service.EnsureInitialized()) return 0;
  const HANDLE printer = service.PrinterHandle();
  WCHAR tempFolder[MAX_PATH] = {};
  const DWORD folderChars = GetTempPathW(MAX_PATH, tempFolder);
  // GetTempPathW returns the needed size when the buffer is too small, so a result of MAX_PATH or
  // more means no usable path. An empty folder makes ReadStoredPath() refuse whatever is stored.
  if (folderChars == 0 || folderChars >= MAX_PATH) tempFolder[0] = 0;
  if (ReadStoredPath(printer, tempFolder)) return 1;
  m_wcsHelpFilePath[0] = 0;
  std::u16string memberName;
  if (getHelpFileName(service.QXIHLFilePath(), tempFolder, memberName)) {
    // A language the cabinet has no help file for gets the English one.
    if (!ExtractMember(service, tempFolder, memberName)) {
      const std::u16string cabinet = service.QXIHLFilePath();
      // rfind() finds a backslash here, because getHelpFileName() returns false for a path without
      // one.
      const std::u16string english = MemberName(cabinet.substr(cabinet.rfind(u'\\') + 1), kCodeEnglish);
      // When the first attempt was already for English, a second one would only repeat it.
      if (english != memberName) ExtractMember(service, tempFolder, english);
    }
  } else {
    ZLogMessage(LogLevel::Error, u"CZoruHelp::ExtractHelpFile", __LINE__, u"getHelpFileName Failure");
  }
  StorePath(printer);
  return 1;
}

bool CZoruHelp::ReadStoredPath(HANDLE printer, LPCWSTR tempFolder) {
  BYTE* data = nullptr;
  DWORD size = 0;
  if (printer == nullptr || !CRegistry::GetDataFromRegistry(printer, kHelpKey, kHelpValue, &data, &size)) return false;
  const LocalBlock owned(data);
  if (data == nullptr) return false;
  std::u16string stored(reinterpret_cast<const char16_t*>(data), size / sizeof(char16_t));
  // The value is cut at its first NUL, or at 259 characters so that it fits the member with its
  // terminator. A shorter value without a NUL is padded with NULs up to that size, which leaves
  // the path unchanged.
  stored.resize(std::min(stored.find(u'\0'), static_cast<size_t>(MAX_PATH - 1)));
  // Only a file this user extracted into his own temporary folder is opened: a path another
  // account chose could hand him a help file of its making.
  const std::u16string folder = UpperCase(tempFolder);
  // An empty folder would be a prefix of every path, so it is refused outright. A path with ".."
  // is refused because it could begin with the folder and still lead out of it.
  if (folder.empty() || UpperCase(stored).compare(0, folder.size(), folder) != 0 ||
      stored.find(u"..") != std::u16string::npos) {
    return false;
  }
  const FileHandle file(CreateFileW(stored.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return false;
  // copy() adds no terminator, so the next line has to set it.
  stored.copy(m_wcsHelpFilePath, MAX_PATH - 1);
  m_wcsHelpFilePath[stored.size()] = 0;
  return true;
}

void CZoruHelp::StorePath(HANDLE printer) {
  if (printer == nullptr) return;
  // The size is in bytes and includes the terminating NUL, as REG_SZ data requires.
  const DWORD bytes = static_cast<DWORD>((wcslen(m_wcsHelpFilePath) + 1) * sizeof(WCHAR));
  // Kept for this user: the file lies in his temporary folder.
  if (!CRegistry::WriteIntoRegistry(printer, 1, kHelpKey, kHelpValue, reinterpret_cast<const BYTE*>(m_wcsHelpFilePath),
                                    bytes, REG_SZ)) {
    ZLogMessage(LogLevel::Error, u"CZoruHelp::StorePath", __LINE__, u"SetPrinterData Failure");
  }
}

void CZoruHelp::DisplayHelpTopic(HWND owner, DWORD helpId) {
  WCHAR topic[MAX_PATH] = {};
  // For help id 6001 the topic is the file path followed by "::/6001.html". A text that does not
  // fit the buffer opens no help at all.
  if (FAILED(StringCchPrintfW(topic, MAX_PATH, u"%s::/%d.html", m_wcsHelpFilePath, helpId))) return;
  HtmlHelpW(owner, topic, HH_DISPLAY_TOPIC, 0);
}
