// Helpers around the calling application and the machine: the application's path and name, its
// version, fonts for the font substitution, and option ids stored by older driver versions.
// 8-bit texts use the system code page.
#pragma once

#include <windows.h>
#include <wingdi_font.h>

#include <string>

class CZoruCommonAPIs {
 public:
  static constexpr DWORD AppPathBytes = MAX_PATH;
  static constexpr DWORD AppNameBytes = 25;
  static constexpr DWORD AppInfoChars = 256;

  // The path of the application on whose behalf this process runs: the process's own module
  // path, or for the 64-bit print host that of its 32-bit client; left untouched in the spooler.
  // 0; ZORU_FAILURE for a null out or no module name; ERROR_INSUFFICIENT_BUFFER for a module path
  // that does not fit 260 bytes.
  [[nodiscard]] static DWORD GetApplicationNameWithPath(LPSTR appPath, DWORD capacity = AppPathBytes);
  // The module path of the 32-bit client of the print host; out untouched when there is none.
  static void Getx86AppNameInx64Machine(LPSTR appPath, DWORD capacity = AppPathBytes);
  // The last element of a path (split at backslashes and commas), with its extension, into 25
  // bytes. 0; ZORU_FAILURE for a null path; ERROR_INSUFFICIENT_BUFFER for a null out or a name of
  // 25 characters or more.
  [[nodiscard]] static DWORD GetAppNameFromPath(LPCSTR path, LPSTR appName);
  // The upper-case executable name of a path, without folder and extension; 1 when found.
  [[nodiscard]] static BOOL trimFilePath(LPCSTR path, std::string& fileName);
  // The number before the first dot, from its first digit on ("Version 14.0" gives 14).
  [[nodiscard]] static BOOL getMajorVersion(LPCSTR version, int& majorVersion);
  // The "FileVersion" text of an application's version resource.
  [[nodiscard]] static BOOL getAppVersion(LPCSTR appPath, std::string& appVersion);
  // One text of a file's version resource (in the table of its first translation, else 040904e4)
  // into 256 characters; non-zero when found.
  [[nodiscard]] static BOOL GetAppInfo(LPCWSTR fileName, LPWSTR info, LPCWSTR name = u"FileVersion");
  // The rendering plug-in reads the texts by index: 0 "FileDescription", 9 "FileVersion" (the key
  // names are in GetAppInfoKeyName; an index without one names "WrongAppInfo").
  [[nodiscard]] static BOOL GetAppInfo(LPCWSTR fileName, LPWSTR info, DWORD index);
  static LPCWSTR GetAppInfoKeyName(DWORD index);

  // Font-family enumeration callback; its parameter is a FontEnumRequest. Gives 0 (stop) for a
  // missing request or font, else 1.
  static int CALLBACK EnumFontTypeCallback(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                                           LPARAM request);
  // Screen-font callback of the screen test; stops at the first screen font equal to the one
  // asked about.
  static int CALLBACK EnumScreenFontCallback(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                                             LPARAM match);
  // Equal in everything but height and width (names compared without regard to case).
  [[nodiscard]] static BOOL IsSameFont(const ENUMLOGFONTW* first, const ENUMLOGFONTW* second);

  // Translates an option id stored by an older driver (the stored setting's version) into
  // today's, from the data file's UPGRADE_OPTION_INFO on this thread's connection.
  static void updateNewOptionIdForFeature(LONG featureId, LONG* optionId, LONG oldVersion);
};
