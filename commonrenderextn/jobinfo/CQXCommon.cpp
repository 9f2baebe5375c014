/*
 * Fetches spooler, driver and file-version data for a print job and turns job texts into UTF-8 for
 * the quoted parts of job-language lines. The spooler getters ask for a size, allocate, ask again,
 * and give a block to the caller only after the last step succeeded; until then a LocalBlock owns
 * it. Texts are sanitised while still wide, then converted, then cut where a byte limit applies,
 * and GetUserDocumentInfo runs a job's user and document names through these steps. The
 * forced-port functions append to and delete one file, whose name comes from ForcedPortFile.
 */
#include "commonrenderextn/jobinfo/CQXCommon.h"

#include <strsafe.h>
#include <winver.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/strings/CStringLocalize.h"
#include "common/strings/JobUserNameLimits.h"
#include "commonrenderextn/jobinfo/LocalAllocation.h"
#include "common/strings/TextEncoding.h"
#include "commonrenderextn/settings/PdevCodes.h"
#include "standin/OwnOutputName.h"
#include "standin/Paths.h"

namespace {

constexpr WCHAR kTilde = u'~';
constexpr DWORD kUserNameSubstituteId = 174;
constexpr WCHAR kUntitled[] = u"UNTITLED";
constexpr WCHAR kForcedPortFile[] = u"C:\\ZLOG\\forcedPort.prn";

// The copy of this account's job: forcedPort.prn, or beside another account's a name of its own,
// since the copy holds what the account chose (its PIN, its account id).
std::u16string ForcedPortFile() { return standin::OwnOutputName::For(kForcedPortFile); }

// The part of a text after the last separator, or the whole text.
LPCWSTR AfterLast(LPCWSTR text, WCHAR separator) {
  // The result points into the text itself and lives only as long as it does. With a backslash as
  // separator, "C:\a\b.txt" gives "b.txt", and a text that ends in the separator gives an empty
  // one.
  LPCWSTR last = nullptr;
  for (LPCWSTR at = text; *at; ++at) {
    if (*at == separator) last = at;
  }
  return last ? last + 1 : text;
}

bool Contains(LPCWSTR text, WCHAR unit) {
  for (; *text; ++text) {
    if (*text == unit) return true;
  }
  return false;
}

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF. In C3 A9, one two-byte character, only
// A9 matches.
bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

BOOL CQXCommon::BGetTempPath(LPWSTR* path, LPCWSTR fileName) {
  static constexpr LPCWSTR where = u"CQXCommon::BGetTempPath";
  if (!path || !fileName) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ppwstrTempPath or pwstrFileName is invalid");
    return FALSE;
  }
  *path = nullptr;
  LocalBlock block = AllocateLocalBlock(where, __LINE__, MAX_PATH * sizeof(WCHAR));
  LPWSTR text = BlockAs<WCHAR>(block);
  GetTempPathW(MAX_PATH, text);
  // The folder from GetTempPathW ends in a backslash, so the file name is appended without a
  // separator.
  const HRESULT result = QXStr::QXWcsCat(text, MAX_PATH, fileName);
  if (FAILED(result)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"QXWcsCat Failure %d", result);
    return FALSE;
  }
  *path = static_cast<LPWSTR>(block.release());
  return TRUE;
}

BOOL CQXCommon::GetDriverInfo(HANDLE hPrinter, DRIVER_INFO_3W** driverInfo) {
  static constexpr LPCWSTR where = u"CQXCommon::GetDriverInfo";
  if (!driverInfo) return FALSE;
  *driverInfo = nullptr;
  DWORD needed = 0;
  // This call is meant to fail and only reports the size; a size of 0 is the sign of a real error.
  // The strings of the record lie in the same block as the structure, so the caller frees
  // everything with one LocalFree.
  GetPrinterDriverW(hPrinter, nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"GetPrinterDriver failed");
    return FALSE;
  }
  LocalBlock block = AllocateLocalBlock(where, __LINE__, needed);
  if (!GetPrinterDriverW(hPrinter, nullptr, 3, BlockAs<BYTE>(block), needed, &needed)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"GetPrinterDriver failed");
    return FALSE;
  }
  *driverInfo = reinterpret_cast<DRIVER_INFO_3W*>(block.release());
  return TRUE;
}

BOOL CQXCommon::BGetJobInfo(HANDLE hPrinter, DWORD jobId, JOB_INFO_2W** jobInfo) {
  static constexpr LPCWSTR where = u"CQXCommon::BGetJobInfo";
  if (!jobInfo) return FALSE;
  *jobInfo = nullptr;
  DWORD needed = 0;
  GetJobW(hPrinter, jobId, 2, nullptr, 0, &needed);
  if (needed == 0) return FALSE;
  LocalBlock block = AllocateLocalBlock(where, __LINE__, needed);
  if (!GetJobW(hPrinter, jobId, 2, BlockAs<BYTE>(block), needed, &needed)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"GetJob failed");
    return FALSE;
  }
  // The document pointer refers to text inside the record's block, so it can be moved forward
  // without a copy, and the record is still freed as a whole. "C:/in\a.doc" first becomes
  // "in\a.doc", then "a.doc".
  auto* record = reinterpret_cast<JOB_INFO_2W*>(block.release());
  // Applications name the document by its path: the file name alone is the job's name.
  if (record->pDocument) record->pDocument = const_cast<LPWSTR>(AfterLast(AfterLast(record->pDocument, u'/'), u'\\'));
  *jobInfo = record;
  return TRUE;
}

// Only the backslash separates here: "C:\drv\a.dll" gives the file name "A.DLL", while
// "C:/drv/a.dll" stays whole. The full path keeps its case.
void CQXCommon::VRemovePrefix(LPCWSTR path, LPWSTR fullPath, LPWSTR fileName) {
  if (!path || !fullPath || !fileName) return;
  // A path that does not fit names no file: both stay empty, which the caller takes as not found.
  if (FAILED(QXStr::QXWcsCpy(fullPath, TextChars, path)) ||
      FAILED(QXStr::QXWcsCpy(fileName, TextChars, AfterLast(path, u'\\')))) {
    fullPath[0] = 0;
    fileName[0] = 0;
    return;
  }
  if (_wcsupr_s(fileName, TextChars) != 0) {
    ZLogMessage(LogLevel::Error, u"CQXCommon::VRemovePrefix", __LINE__,
                u"_wcsupr_s Failure; Cannot Convert string to Uppercase ,String is %s ;", fileName);
  }
}

// Without a version resource found is left untouched, so a caller that reads it must clear it
// beforehand. Once the resource exists it is 1, even if a later step fails and the answer is
// FALSE.
BOOL CQXCommon::BGetFileVersion(LPCWSTR file, LPSTR version, DWORD* found) {
  static constexpr LPCWSTR where = u"CQXCommon::BGetFileVersion";
  if (!file || !version || !found) return FALSE;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &handle);
  if (size == 0) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"GetFileVersionInfoSize failed");
    return FALSE;
  }
  *found = 1;
  LocalBlock block = AllocateLocalBlock(where, __LINE__, size);
  if (!GetFileVersionInfoW(file, 0, size, block.get())) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"GetFileVersionInfo failed");
    return FALSE;
  }
  // Will point into the block, so the numbers have to be formatted before the block is freed on
  // return.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  if (!VerQueryValueW(block.get(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &fixedSize) || !fixed) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"VerQueryValue failed");
    return FALSE;
  }
  const HRESULT result =
      StringCchPrintfA(version, TextBytes, "%d.%d.%d.%d", HIWORD(fixed->dwFileVersionMS),
                       LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  if (FAILED(result)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"StringCchPrintfA Failure %d", result);
    return FALSE;
  }
  return TRUE;
}

BOOL CQXCommon::BGetMultiByteStrFromWideCharStr(LPCWSTR text, LPSTR* converted, UINT codePage) {
  static constexpr LPCWSTR where = u"CQXCommon::BGetMultiByteStrFromWideCharStr";
  if (!text || !converted) return FALSE;
  *converted = nullptr;
  // The length -1 includes the terminating zero in the count and in the conversion. An empty text
  // therefore needs 1 byte, and 0 can only mean failure.
  const int bytes = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"WideCharToMultiByte failed");
    return FALSE;
  }
  LocalBlock block = AllocateLocalBlock(where, __LINE__, bytes);
  if (WideCharToMultiByte(codePage, 0, text, -1, BlockAs<char>(block), bytes, nullptr, nullptr) <= 0) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"WideCharToMultiByte failed");
    return FALSE;
  }
  *converted = static_cast<char*>(block.release());
  return TRUE;
}

BOOL CQXCommon::GetPrinterName(HANDLE hPrinter, LPWSTR* printerName) {
  static constexpr LPCWSTR where = u"CQXCommon::GetPrinterName";
  if (!hPrinter || !printerName) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"printer handle is invalid");
    return FALSE;
  }
  *printerName = nullptr;
  DWORD needed = 0;
  // The sizing call normally fails with ERROR_INSUFFICIENT_BUFFER; any other error means the
  // printer could not be queried.
  if (!GetPrinterW(hPrinter, 2, nullptr, 0, &needed) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"GetPrinter first pass failed");
    return FALSE;
  }
  LocalBlock block = AllocateLocalBlock(where, __LINE__, needed);
  if (!GetPrinterW(hPrinter, 2, BlockAs<BYTE>(block), needed, &needed)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"GetPrinter failed to fill the PRINTER_INFO_2 structure");
    return FALSE;
  }
  ZLogMessage(LogLevel::General, where, __LINE__, u"GetPrinter filled the PRINTER_INFO_2 structure");
  // The name gets a block of its own because the one it is read from is freed on return.
  LocalBlock name = AllocateLocalBlock(where, __LINE__, MAX_PATH * sizeof(WCHAR));
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block.get());
  if (FAILED(QXStr::QXWcsCpy(BlockAs<WCHAR>(name), MAX_PATH, info->pPrinterName))) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"QXWcsCpy failed to copy the Printername");
    return FALSE;
  }
  *printerName = static_cast<WCHAR*>(name.release());
  return TRUE;
}

BOOL CQXCommon::SanitizeForEncoding(LPWSTR text, LPCWSTR encodingName) {
  if (!text) return FALSE;
  return ReplaceNotAllowedInEncoding(text, encodingName) ? TRUE : FALSE;
}

void CQXCommon::SanitizeQuotedText(LPWSTR text, const _TOemPdev* poempdev) {
  if (!text) return;
  // A null record, or one whose encoding has no name, falls through to the neutral rule below.
  if (poempdev && TextEncodingName(poempdev->m_eEncoding)) {
    SanitizeForEncoding(text, TextEncodingName(poempdev->m_eEncoding));
    return;
  }
  // Without an encoding only what could end the quoted text or the line is replaced.
  for (LPWSTR at = text; *at; ++at) {
    // One character replaces one, so the text is changed in place and keeps its length.
    if (*at < 32 || *at == 34 || *at == 127) *at = kTilde;
  }
}

void CQXCommon::CutUtf8(LPSTR text, size_t maxBytes) {
  if (!text || std::strlen(text) <= maxBytes) return;
  // The byte at the cut is the first one dropped. If it is a continuation byte, the cut would
  // split a character and moves back to the lead byte: 61 C3 A9 cut to 2 bytes starts at A9, moves
  // to C3 and leaves only 61.
  size_t cut = maxBytes;
  while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
  text[cut] = 0;
}

void CQXCommon::QuotedUtf8(LPCWSTR text, const _TOemPdev* poempdev, LPSTR out) {
  // Emptied first, so that a null text or a failed conversion leaves an empty text instead of old
  // bytes.
  out[0] = 0;
  if (!text) return;
  WCHAR sanitized[TextChars] = {};
  // A job-language text is cut to its field on purpose.
  static_cast<void>(QXStr::QXWcsNCpy(sanitized, TextChars, text, TextChars - 1));
  SanitizeQuotedText(sanitized, poempdev);
  LPSTR utf8 = nullptr;
  if (!BGetMultiByteStrFromWideCharStr(sanitized, &utf8, CP_UTF8)) return;
  // The wide text was limited to 255 characters, but each can take up to 3 bytes in UTF-8, so the
  // bytes need a limit of their own.
  CutUtf8(utf8, TextBytes - 1);
  // Cut to fit just above.
  static_cast<void>(QXStr::QXStrCpy(out, TextBytes, utf8));
  LocalFree(utf8);
}

BOOL CQXCommon::JobUserName(const _TOemPdev* poempdev, HANDLE hPrinter, const JOB_INFO_2W* pji2, LPWSTR user) {
  static constexpr LPCWSTR where = u"CQXCommon::GetUserDocumentInfo";
  // A job-language text is cut to its field on purpose.
  static_cast<void>(QXStr::QXWcsNCpy(user, MAX_PATH, pji2->pUserName ? pji2->pUserName : u"", MAX_PATH - 1));
  SanitizeQuotedText(user, poempdev);
  // Tested after sanitising, which can empty a name that had characters. The localized string is
  // tried next, and the fixed text last.
  if (user[0] != 0) return TRUE;
  bool loaded = false;
  // Release is called only after an Init that succeeded. A string that loads but is empty counts
  // as not loaded.
  if (CStringLocalize::Init(hPrinter)) {
    loaded = CStringLocalize::LoadLocalizedString(&kUserNameSubstituteId, user) == ZORU_SUCCESS && user[0] != 0;
    CStringLocalize::Release();
  }
  if (loaded) return TRUE;
  ZLogMessage(LogLevel::Warning, where, __LINE__, u"Did not get the string specified by the ID. Hardcoding the string");
  if (FAILED(QXStr::QXWcsCpy(user, MAX_PATH, kUntitled))) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"QXWcsCpy failed for copying UNTITLED String");
    return FALSE;
  }
  return TRUE;
}

BOOL CQXCommon::GetUserDocumentInfo(_TOemPdev* poempdev, HANDLE hPrinter, const JOB_INFO_2W* pji2, LPSTR* user,
                                    LPSTR* document) {
  static constexpr LPCWSTR where = u"CQXCommon::GetUserDocumentInfo";
  // All four pointers are checked before anything is written through them, so a refusal leaves
  // both outputs untouched. If several are missing, the first in this order is the one reported.
  const struct {
    bool missing;
    LPCWSTR text;
  } checks[] = {{!poempdev, u"poempdev is invalid"},
                {!pji2, u"pji2 is invalid"},
                {!user, u"ppstrUser is invalid"},
                {!document, u"ppstrDocument is invalid"}};
  for (const auto& check : checks) {
    if (check.missing) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, check.text);
      return FALSE;
    }
  }
  *user = nullptr;
  *document = nullptr;
  // From here on the encoding has a name, so the neutral rule of SanitizeQuotedText is not used
  // for these texts. Both outputs are already null if the call ends here.
  if (!TextEncodingName(poempdev->m_eEncoding)) return FALSE;

  WCHAR jobUser[MAX_PATH] = {};
  // This runs even when an override will be used, so its failure ends the call in both cases.
  if (!JobUserName(poempdev, hPrinter, pji2, jobUser)) return FALSE;
  // The overrides come from the devmode: they are sanitised as the job's names are.
  WCHAR userText[MAX_PATH] = {};
  // An override is taken even when it is empty; the localized substitute is only for the job's own
  // name.
  const bool userOverride = poempdev->m_dwUserNameSource == kNameFromOverride;
  static_assert(JobUserNameLimits::HeaderChars == MAX_PATH - 1);
  // This test only decides about the warning; the cut itself happens in the copies. A name of 300
  // characters keeps 259 and loses 41.
  if (!userOverride && pji2->pUserName && std::char_traits<char16_t>::length(pji2->pUserName) > MAX_PATH - 1) {
    ZLogMessage(LogLevel::Warning, where, __LINE__,
                u"The job's user name of %d characters is cut to %d characters for the job's USERNAME",
                static_cast<int>(std::char_traits<char16_t>::length(pji2->pUserName)), MAX_PATH - 1);
  }
  // The job-language texts are cut to their fields on purpose (the document's name to 75 bytes).
  static_cast<void>(
      QXStr::QXWcsNCpy(userText, MAX_PATH, userOverride ? poempdev->m_wszUserNameOverride : jobUser, MAX_PATH - 1));
  // The job's own name has been sanitised by JobUserName already; an override gets its first pass
  // here.
  SanitizeQuotedText(userText, poempdev);
  if (!BGetMultiByteStrFromWideCharStr(userText, user, CP_UTF8)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"BGetMultiByteStrFromWideCharStr failed for User name");
    return FALSE;
  }
  WCHAR documentText[MAX_PATH] = {};
  const bool documentOverride = poempdev->m_dwDocumentNameSource == kNameFromOverride;
  const LPCWSTR jobDocument = pji2->pDocument ? pji2->pDocument : u"";
  static_cast<void>(QXStr::QXWcsNCpy(
      documentText, MAX_PATH, documentOverride ? poempdev->m_wszDocumentNameOverride : jobDocument, MAX_PATH - 1));
  SanitizeQuotedText(documentText, poempdev);
  if (!BGetMultiByteStrFromWideCharStr(documentText, document, CP_UTF8)) {
    ZLogMessage(LogLevel::Error, where, __LINE__,
                u"BGetMultiByteStrFromWideCharStr coversion failed for Application File Name");
    // The caller gets both texts or neither. Clearing the pointer as well keeps a caller that
    // frees its outputs after a failure from freeing this block twice.
    LocalFree(*user);
    *user = nullptr;
    return FALSE;
  }
  // The limit applies to bytes after conversion, not to characters. A name of 40 two-byte
  // characters has 80 bytes; byte 75 is the second half of the 38th character, so 37 characters,
  // 74 bytes, remain.
  CutUtf8(*document, DocumentNameBytes);
  return TRUE;
}

BOOL CQXCommon::UpdateJobName(PDEVOBJ pdevobj, _TOemPdev* poempdev, LPCWSTR documentName) {
  static constexpr LPCWSTR where = u"CQXCommon::UpdateJobName";
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Entering");
  // Missing arguments and a job state of 0 count as nothing to do and answer TRUE. So does a name
  // without separators, which leaves the stored name as it was; FALSE means that the copy failed.
  if (!pdevobj || !pdevobj->hPrinter || !poempdev || poempdev->m_dwJobState == 0 || !documentName) return TRUE;
  // A path is cut at its last "/" and at its last "\": the file name is the job's name.
  if (!Contains(documentName, u'/') && !Contains(documentName, u'\\')) return TRUE;
  const LPCWSTR fileName = AfterLast(AfterLast(documentName, u'/'), u'\\');
  return SUCCEEDED(QXStr::QXWcsCpy(poempdev->m_wszDocumentName, OEMPDEV_DOCUMENT_NAME_CHARS, fileName)) ? TRUE : FALSE;
}

DWORD CQXCommon::WritetoPrnFile(const void* bytes, DWORD count) {
  static constexpr LPCWSTR where = u"CQXCommon::WritetoPrnFile";
  const std::u16string path = ForcedPortFile();
  // OPEN_ALWAYS creates the file at the first write and reuses it later, and the access right only
  // allows appending. The calls must therefore come in output order, and the file grows until
  // CleanupForcedPortPrnFile deletes it.
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"File open failed ;filename=%s", path.c_str());
    return ZORU_FAILURE;
  }
  // Called before any of the given bytes are written, because they can hold the account's PIN.
  standin::OwnOutputName::KeepToOwner(standin::HostPath(path));
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  // A count of 0 succeeds without a write, even with null bytes, while null bytes with a larger
  // count fail. A short write is reported as a failure below, but what was written stays in the
  // file.
  const BOOL wrote = count == 0 || (bytes && WriteFile(file, bytes, count, &written, nullptr));
  CloseHandle(file);
  if (!wrote || written != count) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"fwrite() data mismatch");
    return ZORU_FAILURE;
  }
  return ZORU_SUCCESS;
}

void CQXCommon::CleanupForcedPortPrnFile() {
  static constexpr LPCWSTR where = u"CQXCommon::CleanupForcedPortPrnFile";
  if (DeleteFileW(ForcedPortFile().c_str())) {
    ZLogMessage(LogLevel::General, where, __LINE__, u"File successfully deleted");
    return;
  }
  // Read before the first log call, which could change the thread's last error.
  const DWORD error = GetLastError();
  ZLogMessage(LogLevel::Warning, where, __LINE__, u"File does not exit");
  // The renderer runs in the spooler's process: its failures go to the log, never to its streams.
  ZLogMessage(LogLevel::Warning, where, __LINE__, u"Error deleting the file ;error=%d", static_cast<int>(error));
}

LPCSTR CQXCommon::GetPdlName(DWORD languageType) {
  // The types count from 1: 1 gives "PCL5" and 6 gives "PCL3GUI". The lower bound catches 0 before
  // the subtraction could wrap around, and 7 or more is "Unknown" too.
  static constexpr LPCSTR names[] = {"PCL5", "PCL6", "PostScript", "PCL3", "QXGL2", "PCL3GUI"};
  return languageType >= 1 && languageType <= std::size(names) ? names[languageType - 1] : "Unknown";
}
