// The rendering plug-in's helpers around the spooler job: the temporary path, the driver's files
// and versions, the user's domain, the job's record and the printer's name, the user and document
// names and the comment and accounting lines of the job language, the document name kept in the
// private PDEV record, and the forced-port copy of the output. Holds no state.
//
// Allocations are local-heap blocks the caller frees with LocalFree; an allocation that fails
// throws VOZException(E_OUTOFMEMORY). Every text placed between quotes of a job-language line is
// sanitised for the job's text encoding first.
#pragma once

#include <printoem.h>
#include <windows.h>
#include <winspool.h>

#include "commonrenderextn/settings/TOemPdev.h"

struct _TBrowserLaunchBlock;

class CQXCommon {
 public:
  static constexpr size_t TextChars = 256;
  static constexpr size_t TextBytes = 256;
  static constexpr size_t JobLanguageBytes = 1024;
  static constexpr size_t DocumentNameBytes = 75;

  // A 260-character block: the user's temporary folder and the file name.
  [[nodiscard]] static BOOL BGetTempPath(LPWSTR* path, LPCWSTR fileName);
  [[nodiscard]] static BOOL GetDriverInfo(HANDLE hPrinter, DRIVER_INFO_3W** driverInfo);
  // The domain of the process's user into 256 characters.
  [[nodiscard]] static BOOL GetDomainName(LPWSTR domain);
  // The job's record; its document name points past the last "/" and then the last "\".
  [[nodiscard]] static BOOL BGetJobInfo(HANDLE hPrinter, DWORD jobId, JOB_INFO_2W** jobInfo);
  // The path, and its file name in upper case, into 256 characters each.
  static void VRemovePrefix(LPCWSTR path, LPWSTR fullPath, LPWSTR fileName);
  // The fixed file version "%d.%d.%d.%d" into 256 bytes; found is 1 once the resource is.
  [[nodiscard]] static BOOL BGetFileVersion(LPCWSTR file, LPSTR version, DWORD* found);
  [[nodiscard]] static BOOL BGetMultiByteStrFromWideCharStr(LPCWSTR text, LPSTR* converted, UINT codePage);
  [[nodiscard]] static BOOL GetPrinterName(HANDLE hPrinter, LPWSTR* printerName);
  // Opens an address in a browser: directly on systems before major version 6 or when the launch
  // flag is 1, else through the user's desktop with an asynchronous print-UI request. 1 when a
  // browser was launched (or the desktop answered OK).
  [[nodiscard]] static DWORD LaunchBrowserByPrintEnvironment(HANDLE hPrinter, DWORD launchFlag, LPCWSTR address,
                                                             DWORD browserMode);
  // Sends the request buffer (request text and launch block) on a channel of "spoolss.dll" and
  // waits, at most AsyncReplyWaitMilliseconds, for the desktop's reply: 1 launched, else 0.
  [[nodiscard]] static DWORD SendAsyncPrintUIRequest(LPCWSTR printerName, LPCWSTR requestBuffer, HMODULE spoolss);
  // Wide characters of an asynchronous request buffer.
  static constexpr size_t AsyncRequestChars = 1155;
  // Fills a zeroed request buffer: the request text naming the library, and the 524-byte launch
  // block directly behind its terminating zero.
  static void BuildAsyncPrintUIRequest(LPWSTR buffer, LPCWSTR library, const _TBrowserLaunchBlock& block);
  // How long a job waits for the desktop's reply; tests shorten it.
  static DWORD AsyncReplyWaitMilliseconds;
  // Replaces each character the encoding does not take by "~"; a text of "~" only becomes empty.
  // Answers whether anything was replaced.
  static BOOL SanitizeForEncoding(LPWSTR text, LPCWSTR encodingName);
  // The job-language JOBNAME and USERNAME texts in UTF-8; the document name at most 75 bytes.
  [[nodiscard]] static BOOL GetUserDocumentInfo(_TOemPdev* poempdev, HANDLE hPrinter, const JOB_INFO_2W* pji2,
                                                LPSTR* user, LPSTR* document);
  // The COMMENT line into 1024 bytes.
  [[nodiscard]] static BOOL GetCommentInformation(_TOemPdev* poempdev, HANDLE hPrinter, const JOB_INFO_2W* pji2,
                                                  LPSTR comment);
  // The accounting block into 1024 bytes; stores the job's UUID in the record.
  [[nodiscard]] static BOOL BGetJobAttributes(_TOemPdev* poempdev, PDEVOBJ pdevobj, const JOB_INFO_2W* pji2,
                                              DWORD languageType, LPSTR attributes);
  static void SetJobAccountValues(DWORD encodingSelector, LPCSTR user, LPCSTR machine, LPCSTR domain, LPCSTR timeStamp,
                                  LPCSTR uuid, LPSTR attributes, LPCWSTR appDescription, LPCWSTR appVersion,
                                  LPCSTR string14, LPCSTR extraText, const _TOemPdev* poempdev, HANDLE hPrinter,
                                  DWORD languageType);
  // Keeps the file name of a document path as the job's document name.
  [[nodiscard]] static BOOL UpdateJobName(PDEVOBJ pdevobj, _TOemPdev* poempdev, LPCWSTR documentName);
  // Appends to "C:\ZLOG\forcedPort.prn"; 0 or ZORU_FAILURE.
  [[nodiscard]] static DWORD WritetoPrnFile(const void* bytes, DWORD count);
  // The copy of the forced port starts empty with every document: deletes it, logging whether it was there.
  static void CleanupForcedPortPrnFile();
  static LPCSTR GetPdlName(DWORD languageType);

  // Sanitises a text for the record's encoding, or for the neutral rule (control characters and
  // the quotation mark) when the record names none.
  static void SanitizeQuotedText(LPWSTR text, const _TOemPdev* poempdev);
  // Cuts UTF-8 text to at most maxBytes bytes without splitting a character.
  static void CutUtf8(LPSTR text, size_t maxBytes);

 private:
  // The user name of the job, sanitised, or the localized substitute when nothing is left.
  [[nodiscard]] static BOOL JobUserName(const _TOemPdev* poempdev, HANDLE hPrinter, const JOB_INFO_2W* pji2,
                                        LPWSTR user);
  // A wide text sanitised and converted into a UTF-8 text of at most 255 bytes.
  static void QuotedUtf8(LPCWSTR text, const _TOemPdev* poempdev, LPSTR out);
};
