/*
 * Finds out which application is calling, reads names and versions from paths and version
 * resources, filters enumerated fonts and maps option ids to newer versions.
 * GetApplicationNameWithPath starts from the process's own module and, inside the 32-bit print
 * host, has Getx86AppNameInx64Machine ask the spooler for the client. getAppVersion relies on
 * GetAppInfo for the version text. EnumFontTypeCallback may start a second enumeration on the
 * screen, whose callback compares fonts with IsSameFont. The methods shown keep no state of their
 * own between calls.
 */
#include "common/identity/CZoruCommonAPIs.h"

#include <strsafe.h>
#include <winuser.h>
#include <winver.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/data/Database.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/CWindowsDLLWrapper.h"
#include "common/identity/ExecutableName.h"
#include "common/identity/FontEnumRequest.h"
#include "common/ownership/FileHandle.h"

namespace {

// Used when a file has no translation table. In the query below, 1033 and 1252 are written as four
// hex digits each, giving 040904e4.
constexpr WORD kDefaultLanguage = 1033;
constexpr WORD kDefaultCodePage = 1252;
constexpr size_t kFaceNameLimit = LF_FACESIZE;

// The last element of a path split at backslashes and commas.
std::string LastPathElement(const std::string& path) {
  // A text without a separator is returned whole, and one that ends in a separator gives an empty
  // name. "C:\a,b.exe" gives "b.exe".
  const size_t separator = path.find_last_of("\\,");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Case-insensitive comparison of two fixed-size text fields, which need not be terminated.
bool SameText(const WCHAR* first, const WCHAR* second, size_t capacity) {
  // Only a to z are folded; other letters must match exactly. Fields that agree up to the capacity
  // without a terminator count as equal.
  for (size_t i = 0; i < capacity; ++i) {
    WCHAR a = first[i], b = second[i];
    if (a >= u'a' && a <= u'z') a = static_cast<WCHAR>(a - u'a' + u'A');
    if (b >= u'a' && b <= u'z') b = static_cast<WCHAR>(b - u'a' + u'A');
    if (a != b) return false;
    if (a == 0) return true;
  }
  return true;
}

// What the screen test looks for, and whether it found it.
struct ScreenFontMatch {
  const ENUMLOGFONTW* font;
  DWORD fontType;
};

bool OfferedByScreen(const ENUMLOGFONTW* font, DWORD fontType) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  ScreenFontMatch match{font, fontType};
  // The enumeration returns the callback's last value, and the callback returns 0 only to stop,
  // which it does on a match. Without a screen context the font counts as not offered.
  const int last =
      EnumFontFamiliesW(screen, nullptr, CZoruCommonAPIs::EnumScreenFontCallback, reinterpret_cast<LPARAM>(&match));
  ReleaseDC(nullptr, screen);
  return last == 0;
}

}  // namespace

DWORD CZoruCommonAPIs::GetApplicationNameWithPath(LPSTR appPath, DWORD capacity) {
  if (appPath == nullptr) return ZORU_FAILURE;
  char modulePath[AppPathBytes] = {};
  const DWORD length = GetModuleFileNameA(nullptr, modulePath, AppPathBytes);
  if (length == 0) return ZORU_FAILURE;
  // A truncated path is reported as the full buffer size, so equality already means that the name
  // was cut.
  if (length >= AppPathBytes) return ERROR_INSUFFICIENT_BUFFER;

  const std::string executable = LastPathElement(modulePath);
  if (QXStr::QXStrICmp(executable.c_str(), "spoolsv.exe") == 0) {
    ZLogMessage(LogLevel::Verbose, u"CZoruCommonAPIs::GetApplicationNameWithPath", __LINE__,
                u"GetApplicationNameWithPath is %S", executable.c_str());
    // For the spooler the call succeeds without writing the buffer. Callers should pass it in
    // emptied, as CTarnuAppFlags::Init does, to recognise this case.
    return 0;
  }
  // A path that does not fit is no path: a cut one would name another application.
  const auto copyPath = [&]() -> DWORD {
    if (SUCCEEDED(QXStr::QXStrCpy(appPath, capacity, modulePath))) return 0;
    if (capacity > 0) appPath[0] = '\0';
    return ERROR_INSUFFICIENT_BUFFER;
  };
  if (QXStr::QXStrICmp(executable.c_str(), "dllhost.exe") == 0) return copyPath();
  if (QXStr::QXStrICmp(executable.c_str(), "splwow64.exe") == 0) {
    // This call reports no result: if the client cannot be found the buffer keeps what it held,
    // and 0 is still returned below.
    Getx86AppNameInx64Machine(appPath, capacity);
  } else if (const DWORD copied = copyPath(); copied != 0) {
    return copied;
  }
  ZLogMessage(LogLevel::Verbose, u"CZoruCommonAPIs::GetApplicationNameWithPath", __LINE__,
              u"GetApplicationNameWithPath = %S", appPath);
  return 0;
}

// Asks the spooler for the client's process id, opens that process and reads its module path into
// appPath. Returning early leaves appPath as the caller passed it.
void CZoruCommonAPIs::Getx86AppNameInx64Machine(LPSTR appPath, DWORD capacity) {
  CWindowsDLLWrapper wrapper;
  PRINT_EXECUTION_DATA data{};
  // The order matters: the pointer may be called only after Load has bound it, and the id is
  // filled in by that call.
  if (!wrapper.Load(CWindowsDLLWrapper::PrintExecutionData) || !wrapper.m_GetPrintExecutionData(&data) ||
      data.clientAppPID == static_cast<DWORD>(-1)) {
    return;
  }
  // Both rights are needed to read another process's module name. The owner closes the handle on
  // every return path.
  const FileHandle ownedProcess(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, data.clientAppPID));
  if (!ownedProcess) return;
  const HANDLE process = ownedProcess.get();
  // The size passed is the smaller of the caller's capacity and AppPathBytes; a null module asks
  // for the process's executable.
  if (!wrapper.Load(CWindowsDLLWrapper::ProcessStatusFunctions) || wrapper.m_GetModuleFileNameExA == nullptr ||
      wrapper.m_GetModuleFileNameExA(process, nullptr, appPath, capacity < AppPathBytes ? capacity : AppPathBytes) ==
          0) {
    ZLogMessage(LogLevel::Warning, u"CZoruCommonAPIs::Getx86AppNameInx64Machine", __LINE__,
                u"GetModuleFileNameExA failed");
  }
}

DWORD CZoruCommonAPIs::GetAppNameFromPath(LPCSTR path, LPSTR appName) {
  if (path == nullptr) return ZORU_FAILURE;
  if (appName == nullptr) return ERROR_INSUFFICIENT_BUFFER;
  const std::string name = LastPathElement(path);
  // A name of exactly AppNameBytes characters is refused too, as the copy below needs one more
  // byte for the terminator.
  if (name.size() >= AppNameBytes) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(appName, name.c_str(), name.size() + 1);
  return 0;
}

BOOL CZoruCommonAPIs::trimFilePath(LPCSTR path, std::string& fileName) {
  if (!ExecutableNameOfPath<char>(path ? path : "", u"CZoruCommonAPIs::trimFilePath", fileName)) return FALSE;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // characters above 127 have where char is signed.
  for (char& c : fileName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return TRUE;
}

BOOL CZoruCommonAPIs::getMajorVersion(LPCSTR version, int& majorVersion) {
  const std::string text = version ? version : "";
  const size_t dot = text.find('.');
  if (dot == std::string::npos) {
    ZLogMessage(LogLevel::Warning, u"CZoruCommonAPIs::getMajorVersion", __LINE__,
                u"Dot (.) charecter not found in strAppNameWithExtn");
    return FALSE;
  }
  // Text before the number is skipped: "CS 12.1" is cut to "CS 12", the first digit is at index 3,
  // and the result is 12. Without a digit before the dot the result is 0; without a dot
  // majorVersion is not touched.
  const std::string major = text.substr(0, dot);
  const size_t digit = major.find_first_of("0123456789");
  majorVersion = digit == std::string::npos ? 0 : std::atoi(major.c_str() + digit);
  return TRUE;
}

BOOL CZoruCommonAPIs::getAppVersion(LPCSTR appPath, std::string& appVersion) {
  if (appPath == nullptr || appPath[0] == '\0') {
    ZLogMessage(LogLevel::Error, u"CZoruCommonAPIs::getAppVersion", __LINE__, u"appName is not retrieved properly");
    return FALSE;
  }
  WCHAR widePath[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, appPath, -1, widePath, MAX_PATH);
  // A path too long for the buffer makes the conversion fail and may leave no terminator, so one
  // is forced.
  widePath[MAX_PATH - 1] = 0;
  WCHAR version[AppInfoChars] = {};
  // A version not found leaves the text empty, which is looked at next.
  static_cast<void>(GetAppInfo(widePath, version));
  if (version[0] == 0) {
    ZLogMessage(LogLevel::Error, u"CZoruCommonAPIs::getAppVersion", __LINE__, u"appVersion is not retrieved properly");
    return FALSE;
  }
  // Two bytes per character leave room for double-byte code pages.
  char narrow[AppInfoChars * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, version, -1, narrow, sizeof narrow, nullptr, nullptr);
  narrow[sizeof narrow - 1] = '\0';
  appVersion = narrow;
  return TRUE;
}

// Loads the file's version block, chooses a language and code page, and copies the named string to
// info, which must hold AppInfoChars characters. The early FALSE returns leave info unwritten.
BOOL CZoruCommonAPIs::GetAppInfo(LPCWSTR fileName, LPWSTR info, LPCWSTR name) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(fileName, &handle);
  if (size == 0 || info == nullptr || name == nullptr) return FALSE;
  std::unique_ptr<BYTE[]> block(new BYTE[size]());
  LPVOID value = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoW(fileName, handle, size, block.get()) ||
      !VerQueryValueW(block.get(), u"\\", &value, &length)) {
    return FALSE;
  }

  WORD language = kDefaultLanguage;
  WORD codePage = kDefaultCodePage;
  // Only the first language and code page pair is used, even if the file lists several. The length
  // check ensures that both words are there before they are copied.
  if (VerQueryValueW(block.get(), u"\\VarFileInfo\\Translation", &value, &length) && length >= 2 * sizeof(WORD)) {
    std::memcpy(&language, value, sizeof(WORD));
    std::memcpy(&codePage, static_cast<const BYTE*>(value) + sizeof(WORD), sizeof(WORD));
  }

  WCHAR query[MAX_PATH] = {};
  if (FAILED(StringCchPrintfW(query, MAX_PATH, u"\\StringFileInfo\\%04x%04x\\%s", language, codePage, name))) {
    ZLogMessage(LogLevel::Error, u"CZoruCommonAPIs::GetAppInfo", __LINE__, u"StringCchPrintf failed for FileInfo");
    return FALSE;
  }
  const BOOL found = VerQueryValueW(block.get(), query, &value, &length);
  // The value points into block, which is freed on return, so the text has to be copied out here.
  if (found && FAILED(QXStr::QXWcsNCpy(info, AppInfoChars, static_cast<LPCWSTR>(value), AppInfoChars))) {
    ZLogMessage(LogLevel::Error, u"CZoruCommonAPIs::GetAppInfo", __LINE__, u"QXWcsNCpy failed for File Info");
  }
  return found;
}

int CALLBACK CZoruCommonAPIs::EnumFontTypeCallback(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                                                   LPARAM request) {
  auto* wanted = reinterpret_cast<FontEnumRequest*>(request);
  if (wanted == nullptr || font == nullptr) {
    SetLastError(ERROR_INVALID_DATA);
    ZLogMessage(LogLevel::Error, u"CZoruCommonAPIs::EnumFontTypeCallback", __LINE__,
                wanted == nullptr ? u"lParam is invalid" : u"lpelf is invalid");
    return 0;
  }
  // Returning 1 continues the enumeration, so a filtered font is merely skipped. With wanted type
  // 4, a font of type 4 passes and one of type 1 does not; an excluded bit wins over a wanted one.
  if ((fontType & wanted->wantedFontTypes) == 0 || (fontType & wanted->excludedFontTypes) != 0) return 1;
  const auto* enumerated = reinterpret_cast<const ENUMLOGFONTW*>(font);
  // This starts a whole screen enumeration for each font that gets here, so it comes after the
  // cheap bit tests.
  if ((wanted->excludedFontTypes & FontEnumSkipScreenFonts) != 0 && OfferedByScreen(enumerated, fontType)) return 1;

  size_t length = 0;
  while (length < kFaceNameLimit && font->lfFaceName[length] != 0) ++length;
  // Empty names, and names with no terminator within the field, are left out, as they are when
  // there is no result to add to.
  if (length == 0 || length >= kFaceNameLimit || wanted->result == nullptr) return 1;
  wanted->result->insert(std::u16string(font->lfFaceName, length));
  return 1;
}

int CALLBACK CZoruCommonAPIs::EnumScreenFontCallback(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                                                     LPARAM match) {
  const auto* wanted = reinterpret_cast<const ScreenFontMatch*>(match);
  if (wanted == nullptr || font == nullptr) return 0;
  const bool same =
      fontType == wanted->fontType && IsSameFont(reinterpret_cast<const ENUMLOGFONTW*>(font), wanted->font);
  // 0 ends the enumeration at the first match, which OfferedByScreen reads as found. Invalid
  // arguments also return 0.
  return same ? 0 : 1;
}

// Height and width are left out of the comparison, so the same face listed by two devices at
// different sizes still counts as the same font.
BOOL CZoruCommonAPIs::IsSameFont(const ENUMLOGFONTW* first, const ENUMLOGFONTW* second) {
  if (first == nullptr || second == nullptr) return FALSE;
  const LOGFONTW& a = first->elfLogFont;
  const LOGFONTW& b = second->elfLogFont;
  return SameText(first->elfFullName, second->elfFullName, LF_FULLFACESIZE) &&
         SameText(first->elfStyle, second->elfStyle, LF_FACESIZE) && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
         a.lfPitchAndFamily == b.lfPitchAndFamily && SameText(a.lfFaceName, b.lfFaceName, LF_FACESIZE);
}

void CZoruCommonAPIs::updateNewOptionIdForFeature(LONG featureId, LONG* optionId, LONG oldVersion) {
  ZLogMessage(LogLevel::Verbose, u"CZoruCommonAPIs::updateNewOptionIdForFeature", __LINE__,
              u"Entering updateNewOptionIdForFeature() for featureID = %d", featureId);
  Database* database = Database::GetInstance();
  if (database != nullptr && optionId != nullptr) {
    DatabaseStatement statement;
    // Rows are matched against the id passed in and come in ascending NewVersion.
    database->prepareStatement(
        "SELECT NewVersion, NewOptionID FROM UPGRADE_OPTION_INFO WHERE FeatureID=@FeatureID AND "
        "OldVersion>=@OldVersion AND OldOptionID=@OldOptionID ORDER BY NewVersion",
        statement);
    database->zorudb_bind_int("@FeatureID", featureId, statement);
    database->zorudb_bind_int("@OldVersion", oldVersion, statement);
    database->zorudb_bind_int("@OldOptionID", *optionId, statement);
    // Each row overwrites the id, so the highest NewVersion wins: rows 2 with id 5 and 3 with id 7
    // leave 7. A row with NewVersion 1 ends the loop at once. Without a matching row the id stays
    // as it was.
    while (statement.Step() == SQLITE_ROW) {
      *optionId = database->zorudb_column_int(statement, "NewOptionID");
      if (database->zorudb_column_int(statement, "NewVersion") == 1) break;
    }
    database->zorudb_finalize_stmt(statement);
  }
  ZLogMessage(LogLevel::Verbose, u"CZoruCommonAPIs::updateNewOptionIdForFeature", __LINE__,
              u"Exiting updateNewOptionIdForFeature()");
}
