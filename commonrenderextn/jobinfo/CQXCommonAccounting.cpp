// The job language's comment line and accounting block: who printed from which machine and
// domain, when, with which application, platform and driver.
#include <rpcdce.h>
#include <strsafe.h>
#include <winreg.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/LocalBlock.h"
#include "common/identity/CZoruCommonAPIs.h"
#include "common/printer/CPrinterService.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "common/strings/JobUserNameLimits.h"
#include "common/strings/TextEncoding.h"

namespace {

// Builds two pieces of job language text in buffers the caller supplies: a comment line with the
// printer's name and driver version, and a block of numbered JobAcct lines. BGetJobAttributes
// collects the user, machine, domain, time, UUID and application texts and hands them to
// SetJobAccountValues, which adds what it reads from the platform and the driver and writes the
// block. The helpers report a failure as false or an empty string and log it. A value that cannot
// be read therefore costs its own text or line, while a missing required argument stops the two
// gathering methods at once.
constexpr LPCWSTR kAttributes = u"CQXCommon::BGetJobAttributes";
constexpr LPCWSTR kAccounting = u"CQXCommon::SetJobAccountValues";
constexpr LPCWSTR kComment = u"CQXCommon::GetCommentInformation";
constexpr WCHAR kCurrentVersionKey[] = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr WCHAR kWinlogonKey[] = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr DWORD kTokenDomainMajorVersion = 6;
constexpr DWORD kAppDescriptionIndex = 0;
constexpr DWORD kAppVersionIndex = 9;
constexpr DWORD kExtraTextSelector = 1;

// Null text and a failed conversion both give an empty string, so callers can join the result into
// a line without a check. The returned string copies the converted block before owned releases it.
std::string WideToCodePage(LPCWSTR text, UINT codePage) {
  LPSTR converted = nullptr;
  if (!text || !CQXCommon::BGetMultiByteStrFromWideCharStr(text, &converted, codePage)) return {};
  const LocalBlock owned(converted);
  return std::string(converted);
}

// A value read from a registry key of the machine; false when the value is missing.
bool ReadMachineText(HKEY key, LPCWSTR value, WCHAR (&text)[MAX_PATH], LONG* status) {
  DWORD type = 0;
  // The size offered is one WCHAR less than the array, 518 of its 520 bytes. Registry text may be
  // stored without a terminator, so the last zeroed WCHAR is what ends a value that fills all the
  // rest.
  DWORD size = sizeof(text) - sizeof(WCHAR);
  std::memset(text, 0, sizeof(text));
  *status = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  // A value of another type counts as missing although the query succeeded. The status is then
  // ERROR_SUCCESS, so a caller that logs it shows error 0.
  return *status == ERROR_SUCCESS && type == REG_SZ;
}

// One accounting line, whole or not at all: a block that cannot take it goes on without it.
void AppendLine(std::string& block, int number, const std::string& value) {
  // The value goes between the quotes as it is, so it has to be cleaned of quoting characters
  // beforehand. With a one-digit number the line takes 32 bytes plus the value: number 1 and value
  // ann give 35 bytes.
  const std::string line = "@PJL SET JOBATTR = \"JobAcct" + std::to_string(number) + "=" + value + "\"\r\n";
  // An exact fit is refused too, because one byte of JobLanguageBytes must stay free for the
  // terminator. A refused line leaves the block as it was, so a later, shorter line can still go
  // in.
  if (block.size() + line.size() >= CQXCommon::JobLanguageBytes) {
    ZLogMessage(LogLevel::Error, kAccounting, __LINE__, u"QXStrCpy Failed to append the Accounting commands");
    return;
  }
  block += line;
}

// The platform's product name, sanitised for the quotes; false when its key cannot be opened.
bool PlatformProductName(const _TOemPdev* poempdev, std::string& value) {
  HKEY key = nullptr;
  const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCurrentVersionKey, 0, KEY_READ, &key);
  if (opened != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kAccounting, __LINE__,
                u"Failed to open the registry key SOFTWARE\\\\Microsoft\\\\Windows NT\\\\CurrentVersion ;error=%d",
                opened);
    return false;
  }
  WCHAR name[MAX_PATH];
  LONG status = ERROR_SUCCESS;
  if (!ReadMachineText(key, u"ProductName", name, &status)) {
    // The job goes on, its line empty: a warning, not the job's failure.
    ZLogMessage(LogLevel::Warning, kAccounting, __LINE__, u"RegQueryValueEx failed for ProductName ;error=%d", status);
    // A value of the wrong type may have left its bytes in the array, so the text is emptied
    // before it is cleaned and converted.
    name[0] = 0;
  }
  RegCloseKey(key);
  CQXCommon::SanitizeQuotedText(name, poempdev);
  value = WideToCodePage(name, CP_UTF8);
  return true;
}

// "major.minor(Build build : service pack)" of the platform; false when it cannot be read.
bool PlatformVersion(const _TOemPdev* poempdev, std::string& value) {
  OSVERSIONINFOW version = {};
  // GetVersionExW uses this field to tell which structure it was given and fails when it is not
  // set.
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version)) {
    ZLogMessage(LogLevel::Error, kAccounting, __LINE__, u"GetVersionEx Failed ;error=%d", GetLastError());
    return false;
  }
  // The cleaning and the conversion below read up to a terminator, so the last element is forced
  // to zero.
  version.szCSDVersion[std::size(version.szCSDVersion) - 1] = 0;
  CQXCommon::SanitizeQuotedText(version.szCSDVersion, poempdev);
  // Major 6, minor 2, build 100 and no service pack give "6.2(Build 100 : )": the separator stays
  // even when nothing follows it.
  value = std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) + "(Build " +
          std::to_string(version.dwBuildNumber) + " : " + WideToCodePage(version.szCSDVersion, CP_THREAD_ACP) + ")";
  return true;
}

// The version of the driver component named by "Component_F_C"; false when it has none.
bool ComponentVersion(HANDLE hPrinter, std::string& value) {
  // The path is put together from the driver directory, the subfolder 3 and the file name the
  // service gives for Component_F_C. Each step needs the one before it, so the first failure ends
  // the method and leaves value untouched.
  CPrinterService printerService(hPrinter);
  if (!printerService.IsInitialized() && !printerService.Initialize()) {
    ZLogMessage(LogLevel::Error, kAccounting, __LINE__, u"Printer Service Initialization Failed");
    return false;
  }
  WCHAR component[CPrinterService::ComponentChars] = {};
  if (!printerService.GetComponentFileName(component, u"Component_F_C", nullptr)) {
    ZLogMessage(LogLevel::Error, kAccounting, __LINE__, u"GetComponentFileName failed for Component_F_C");
    return false;
  }
  WCHAR path[MAX_PATH] = {};
  DWORD needed = 0;
  // Null for server and environment means the local machine and its own platform. The buffer size
  // is given in bytes here, while the QXWcsCat calls below are given MAX_PATH characters.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(path), sizeof(path), &needed)) {
    ZLogMessage(LogLevel::Error, kAccounting, __LINE__, u"Error while calling GetPrinterDriverDirectory");
    return false;
  }
  if (FAILED(QXStr::QXWcsCat(path, MAX_PATH, u"\\3\\")) || FAILED(QXStr::QXWcsCat(path, MAX_PATH, component))) {
    ZLogMessage(LogLevel::Error, kAccounting, __LINE__, u"The component's path is too long");
    return false;
  }
  CHAR version[CQXCommon::TextBytes] = {};
  DWORD found = 0;
  if (!CQXCommon::BGetFileVersion(path, version, &found)) {
    ZLogMessage(LogLevel::Error, kAccounting, __LINE__, u"BGetFileVersion failed for file = %s", path);
    return false;
  }
  value = version;
  return true;
}

// "YYYYMMDDhhmmss" of the job's submission in the local time zone; empty when it cannot be made.
std::string SubmissionTime(const SYSTEMTIME& submitted) {
  SYSTEMTIME local = {};
  // The spooler records the submission time in UTC. A null time zone selects the one active on
  // this machine.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &submitted, &local)) {
    ZLogMessage(LogLevel::Warning, kAttributes, __LINE__, u"SystemTimeToTzSpecificLocalTime() failed");
    return {};
  }
  CHAR text[CQXCommon::TextBytes] = {};
  // Padding to two digits keeps each part at a fixed position: month 3, day 7 and hour 9 become
  // 030709. With a four-digit year the text is 14 characters long.
  if (FAILED(StringCchPrintfA(text, std::size(text), "%d%02d%02d%02d%02d%02d", local.wYear, local.wMonth, local.wDay,
                              local.wHour, local.wMinute, local.wSecond))) {
    ZLogMessage(LogLevel::Error, kAttributes, __LINE__, u"StringCchPrintfA Failed to format the TimeStamp");
    return {};
  }
  return text;
}

// A new UUID as text, also kept in the record ("0" when it cannot be kept as wide text).
std::string NewJobUuid(_TOemPdev* poempdev) {
  UUID uuid = {};
  RPC_WSTR text = nullptr;
  std::string narrow;
  // Only RPC_S_OK is accepted, so a UUID that UuidCreate reports as unique on this machine alone
  // counts as a failure too. The text is read and freed only after both calls have succeeded.
  if (UuidCreate(&uuid) == RPC_S_OK && UuidToStringW(&uuid, &text) == RPC_S_OK) {
    narrow = WideToCodePage(reinterpret_cast<LPCWSTR>(text), CP_ACP);
    RpcStringFreeW(&text);
  }
  if (narrow.empty()) ZLogMessage(LogLevel::Warning, kAttributes, __LINE__, u"GetUUID() is failed");
  WCHAR wide[OEMPDEV_JOB_UUID_CHARS] = {};
  // The length -1 makes the conversion include the terminator. A count of zero means failure,
  // which covers a text too long for the record's field.
  const bool converted =
      !narrow.empty() && MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, wide, OEMPDEV_JOB_UUID_CHARS) > 0;
  // Record and result can differ: when no UUID was made, the record holds "0" while the caller
  // gets an empty string and sends JobAcct5 without a value.
  if (FAILED(QXStr::QXWcsCpy(poempdev->m_wszJobUuid, OEMPDEV_JOB_UUID_CHARS, converted ? wide : u"0"))) {
    ZLogMessage(LogLevel::Error, kAttributes, __LINE__, u"QXWcsCpy() Failure");
  }
  return narrow;
}

}  // namespace

// The caller's buffer must hold TextChars characters; it is emptied first, so it is a valid string
// after a failure too. From major version 6 on, the domain is that of the account the process runs
// under, found through its SID, and a failure there does not fall back to the registry. The
// Winlogon values serve older platforms and the case where the version cannot be read.
BOOL CQXCommon::GetDomainName(LPWSTR domain) {
  static constexpr LPCWSTR where = u"CQXCommon::GetDomainName";
  if (!domain) return FALSE;
  domain[0] = 0;
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (GetVersionExW(&version) && version.dwMajorVersion >= kTokenDomainMajorVersion) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"OpenProcessToken failed %d", GetLastError());
      return FALSE;
    }
    DWORD needed = 0;
    // This first call is expected to fail. It is made for needed, which receives the number of
    // bytes that the user record and its SID take.
    GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
    std::vector<BYTE> tokenUser(needed);
    if (needed == 0 || !GetTokenInformation(token, TokenUser, tokenUser.data(), needed, &needed)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"GetTokenInformation failed %d", GetLastError());
      CloseHandle(token);
      return FALSE;
    }
    // The token can go now because the SID was copied into tokenUser, which has to live until the
    // lookup below is done.
    CloseHandle(token);
    WCHAR name[TextChars] = {};
    WCHAR accountDomain[TextChars] = {};
    DWORD nameChars = TextChars;
    DWORD domainChars = TextChars;
    SID_NAME_USE use = SidTypeUser;
    // Both counts go in as buffer sizes in characters. A name or domain that does not fit makes
    // the lookup fail, and domain stays empty.
    if (!LookupAccountSidW(nullptr, reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid, name, &nameChars,
                           accountDomain, &domainChars, &use)) {
      return FALSE;
    }
    return SUCCEEDED(QXStr::QXWcsNCpy(domain, TextChars, accountDomain, TextChars - 1)) ? TRUE : FALSE;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kWinlogonKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  WCHAR value[MAX_PATH];
  LONG status = ERROR_SUCCESS;
  bool found = false;
  // The names are tried in this order and the first one that reads as text wins, so
  // CachePrimaryDomain counts only when DefaultDomainName is missing or of another type.
  for (LPCWSTR name : {u"DefaultDomainName", u"CachePrimaryDomain"}) {
    if (ReadMachineText(key, name, value, &status)) {
      found = true;
      break;
    }
    ZLogMessage(LogLevel::Error, where, __LINE__, u"RegQueryValueEx failed");
  }
  RegCloseKey(key);
  // A domain name is cut to the job language's text field.
  if (found) static_cast<void>(QXStr::QXWcsNCpy(domain, TextChars, value, TextChars - 1));
  return found ? TRUE : FALSE;
}

// The comment buffer must hold JobLanguageBytes bytes. The result is FALSE when an argument is
// missing, the driver file is not a Unidrv library, its version cannot be read or the finished
// line does not fit.
BOOL CQXCommon::GetCommentInformation(_TOemPdev* poempdev, HANDLE hPrinter, const JOB_INFO_2W* pji2, LPSTR comment) {
  const struct {
    bool missing;
    LPCWSTR text;
  } checks[] = {{!poempdev, u"poempdev is invalid"},
                {!hPrinter, u"hPrinter is invalid"},
                {!pji2, u"pji2 is invalid"},
                {!comment, u"pstrComment is invalid"}};
  for (const auto& check : checks) {
    if (check.missing) {
      Refuse(kComment, __LINE__, ERROR_INVALID_DATA, check.text);
      return FALSE;
    }
  }
  return CaughtAs(kComment, __LINE__, LogLevel::Exception, u"General Exception caught", FALSE, [&]() -> BOOL {
    DRIVER_INFO_3W* driverInfo = nullptr;
    if (!GetDriverInfo(hPrinter, &driverInfo))
      ZLogMessage(LogLevel::Error, kComment, __LINE__, u"GetDriverInfo failed");
    // Takes over the driver record before any exit below, so it is released however the lambda
    // ends. pDriverPath must be used while this owner lives.
    const LocalBlock owned(driverInfo);
    CHAR version[TextBytes] = {};
    bool complete = false;
    if (!driverInfo) {
      ZLogMessage(LogLevel::Error, kComment, __LINE__, u"pdi3 is NULL");
    } else if (!driverInfo->pDriverPath) {
      ZLogMessage(LogLevel::Error, kComment, __LINE__, u"pwcsDriFile is NULL");
    } else {
      WCHAR fullPath[TextChars] = {};
      WCHAR fileName[TextChars] = {};
      VRemovePrefix(driverInfo->pDriverPath, fullPath, fileName);
      DWORD found = 0;
      const std::u16string_view upperName(fileName);
      // Both parts must be present and the search minds case: UNIDRV.DLL passes and unidrv.dll
      // would not, so this relies on fileName being in capitals.
      if (upperName.find(u"UNIDRV") == upperName.npos || upperName.find(u".DLL") == upperName.npos) {
        // The job goes on without its comment line: a warning, not the job's failure.
        ZLogMessage(LogLevel::Warning, kComment, __LINE__, u"File %s not same as requested", fileName);
      } else if (!BGetFileVersion(fullPath, version, &found)) {
        ZLogMessage(LogLevel::Error, kComment, __LINE__, u"BGetFileVersion failed for %s", fullPath);
      } else {
        complete = true;
      }
    }
    // The failures above meet here, before anything is written to comment, so the caller's buffer
    // is still as it was.
    if (!complete) {
      ZLogMessage(LogLevel::Warning, kComment, __LINE__, u"Failed to get the details to use for COMMENT PJL");
      return FALSE;
    }
    WCHAR printerName[MAX_PATH] = {};
    // A printer's name never fills MAX_PATH; the comment line is cut by its own format below.
    static_cast<void>(
        QXStr::QXWcsNCpy(printerName, MAX_PATH, pji2->pPrinterName ? pji2->pPrinterName : u"", MAX_PATH - 1));
    SanitizeQuotedText(printerName, poempdev);
    // In this narrow format %S takes wide text. Printer Office and version 1.2 give @PJL COMMENT
    // "Office; Unidrv 1.2" and a line feed.
    if (FAILED(StringCchPrintfA(comment, JobLanguageBytes, "@PJL COMMENT \"%S; %S %s\"\n", printerName, u"Unidrv",
                                version))) {
      ZLogMessage(LogLevel::Error, kComment, __LINE__, u"StringCchPrintfA failed for COMMENT PJL");
      return FALSE;
    }
    return TRUE;
  });
}

// Once the arguments pass, the result is TRUE whatever could be read, with a fallback or an empty
// text standing in for a missing value. The attributes buffer must hold JobLanguageBytes bytes.
// The call also changes the record, since NewJobUuid stores the job's UUID there.
BOOL CQXCommon::BGetJobAttributes(_TOemPdev* poempdev, PDEVOBJ pdevobj, const JOB_INFO_2W* pji2, DWORD languageType,
                                  LPSTR attributes) {
  // The rows are all evaluated before the loop looks at the first one, so the hPrinter row has to
  // test pdevobj itself before reading through it.
  const struct {
    bool missing;
    LPCWSTR text;
  } checks[] = {{!pdevobj, u"pdevobj is invalid"},
                {pdevobj && !pdevobj->hPrinter, u"pdevobj->hPrinter is invalid"},
                {!pji2, u"pji2 is invalid"},
                {!poempdev, u"poempdev is invalid"},
                {!attributes, u"pstrJobAttributes is invalid"}};
  for (const auto& check : checks) {
    if (check.missing) {
      Refuse(kAttributes, __LINE__, ERROR_INVALID_DATA, check.text);
      return FALSE;
    }
  }
  CHAR domain[TextBytes] = {};
  WCHAR wideDomain[TextChars] = {};
  if (GetDomainName(wideDomain)) {
    QuotedUtf8(wideDomain, poempdev, domain);
  } else {
    ZLogMessage(LogLevel::Warning, kAttributes, __LINE__, u"GetDomainName() failed");
    // The text is ours and fits.
    static_cast<void>(QXStr::QXStrCpy(domain, TextBytes, "Unavailable"));
  }
  WCHAR wideUser[MAX_PATH] = {};
  CHAR user[TextBytes] = {};
  // Without a name, user stays empty and JobAcct1 is sent with no value.
  if (JobUserName(poempdev, pdevobj->hPrinter, pji2, wideUser)) {
    QuotedUtf8(wideUser, poempdev, user);
    // The attribute holds the name's first bytes: a longer name is cut, and said to be.
    static_assert(JobUserNameLimits::AccountingBytes == TextBytes - 1);
    // The whole name as the job's record has it, not the header's cut of it.
    std::u16string sent = pji2->pUserName ? pji2->pUserName : u"";
    SanitizeQuotedText(sent.data(), poempdev);
    LPSTR whole = nullptr;
    if (BGetMultiByteStrFromWideCharStr(sent.c_str(), &whole, CP_UTF8)) {
      const LocalBlock owned(whole);
      // The comparison decides only on the warning; the text sent is user in both cases.
      if (std::strlen(whole) > std::strlen(user)) {
        ZLogMessage(
            LogLevel::Warning, kAttributes, __LINE__,
            u"The job's user name of %d bytes in UTF-8 is cut to %d bytes for its accounting attribute JobAcct1",
            static_cast<int>(std::strlen(whole)), static_cast<int>(std::strlen(user)));
      }
    }
  }
  // A machine name "\\NAME" is sent as "NAME".
  LPCWSTR machine = pji2->pMachineName ? pji2->pMachineName : u"";
  // For \\PC7 two characters are skipped and PC7 remains. A lone backslash is followed by the
  // terminator, so the pointer moves by one there; two would step past the end.
  if (machine[0] == u'\\') machine += machine[1] != 0 ? 2 : 1;
  CHAR machineText[TextBytes] = {};
  QuotedUtf8(machine, poempdev, machineText);
  const std::string timeStamp = SubmissionTime(pji2->Submitted);
  const std::string uuid = NewJobUuid(poempdev);

  WCHAR appDescription[CZoruCommonAPIs::AppInfoChars] = {};
  WCHAR appVersion[CZoruCommonAPIs::AppInfoChars] = {};
  for (auto [index, text] :
       {std::pair{kAppDescriptionIndex, appDescription}, std::pair{kAppVersionIndex, appVersion}}) {
    if (!CZoruCommonAPIs::GetAppInfo(poempdev->m_wszAppPath, text, index)) {
      ZLogMessage(LogLevel::Warning, kAttributes, __LINE__, u"GetAppInfo() Failed");
      // Drops whatever a failed call left in the buffer, so that its JobAcct line goes out with an
      // empty value.
      text[0] = 0;
    }
    SanitizeQuotedText(text, poempdev);
  }
  // This text travels as string14 but is sent as JobAcct8, and only when the record marks it as
  // present.
  CHAR string14[TextBytes] = {};
  QuotedUtf8(poempdev->m_wszJobAccountId, poempdev, string14);
  SetJobAccountValues(poempdev->m_eJobHeaderInfo, user, machineText, domain, timeStamp.c_str(), uuid.c_str(),
                      attributes, appDescription, appVersion, string14, "", poempdev, pdevobj->hPrinter, languageType);
  return TRUE;
}

// The lines are joined in rising order of their numbers in a local string, with 10 left unused,
// and copied to attributes once at the end. The texts handed in as narrow strings must already be
// cleaned for the quotes, as nothing here does it for them.
void CQXCommon::SetJobAccountValues(DWORD encodingSelector, LPCSTR user, LPCSTR machine, LPCSTR domain,
                                    LPCSTR timeStamp, LPCSTR uuid, LPSTR attributes, LPCWSTR appDescription,
                                    LPCWSTR appVersion, LPCSTR string14, LPCSTR extraText, const _TOemPdev* poempdev,
                                    HANDLE hPrinter, DWORD languageType) {
  if (!attributes) return;
  // A std::string must not be built from a null pointer, so a null argument becomes an empty
  // value.
  const auto text = [](LPCSTR value) { return std::string(value ? value : ""); };
  std::string block;
  AppendLine(block, 1, text(user));
  AppendLine(block, 2, text(machine));
  AppendLine(block, 3, text(domain));
  AppendLine(block, 4, text(timeStamp));
  AppendLine(block, 5, text(uuid));
  AppendLine(block, 6, WideToCodePage(appDescription, CP_THREAD_ACP));
  AppendLine(block, 7, WideToCodePage(appVersion, CP_THREAD_ACP));
  // Without a record there is no flag to ask, and the line is sent.
  if (!poempdev || poempdev->m_bJobAccountIdPresent) AppendLine(block, 8, text(string14));
  if (encodingSelector == kExtraTextSelector) AppendLine(block, 9, text(extraText));
  std::string value;
  // The three optional sources share value. Each one sets it only on success, and a line is added
  // only then, so text left from an earlier source is not sent under the wrong number.
  if (PlatformProductName(poempdev, value)) AppendLine(block, 11, value);
  if (PlatformVersion(poempdev, value)) AppendLine(block, 12, value);
  AppendLine(block, 13, GetPdlName(languageType));
  if (ComponentVersion(hPrinter, value)) AppendLine(block, 14, value);
  // The lines that would not fit were left out above: the block always fits.
  static_cast<void>(QXStr::QXStrCpy(attributes, JobLanguageBytes, block.c_str()));
}
