/*
 * Fills three option lists through the config worker: a title, one line per driver file, and the
 * notification lines. CreateOptionPost obtains the printer service, the printer handle and the
 * driver description, and the later date reading and stamping depend on the handle it keeps. Text
 * for each list ends in AddLine, which turns it into the worker's next option. OnApplySettings
 * stamps the printer first and then rebuilds the notification list from what is stored. Dates are
 * stored as UTC text and become local only for display.
 */
#include "uiplugin/services/CZoruAboutTab.h"

#include <strsafe.h>
#include <winver.h>

#include <string>
#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/FileHandle.h"
#include "common/ownership/LocalBlock.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/model/ZoruOption.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// InstallDate is only read here, whereas NotifyDate is both read and written.
constexpr WCHAR kInstallDate[] = u"InstallDate";
constexpr WCHAR kNotifyDate[] = u"NotifyDate";
// Month first, in UTC. DateNumbers reads the fields back in this order, so the two must change
// together. 2 March 2026, 10:00 is stored as 03/02/2026:10:00:00.
constexpr WCHAR kStoredDateFormat[] = u"%02d/%02d/%04d:%02d:%02d:%02d";
// Counted in bytes, so a stored date has at most 128 UTF-16 units.
constexpr DWORD kStoredDateBytes = 256;

// The file name after the last backslash, upper-cased, at most 255 characters.
std::u16string VRemovePrefix(LPCWSTR path) {
  std::u16string name = path;
  // A path without a backslash is kept whole.
  const size_t slash = name.rfind(u'\\');
  if (slash != std::u16string::npos) name.erase(0, slash + 1);
  if (name.size() >= CZoruAboutTab::TextChars) {
    ZLogMessage(LogLevel::Error, u"CZoruAboutTab::VRemovePrefix", __LINE__, u"QXWcsCpy failed");
    name.resize(CZoruAboutTab::TextChars - 1);
  }
  for (char16_t& c : name) c = static_cast<char16_t>(towupper(c));
  return name;
}

// The last change of a file as "%d.%d.%d" (month, day, year); false when it cannot be read.
bool FileDate(LPCWSTR path, LPWSTR out) {
  // No read access is requested because only the time is wanted, and OPEN_EXISTING keeps a missing
  // file from being created.
  FileHandle file(CreateFileW(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return false;
  FILETIME written{};
  SYSTEMTIME day{};
  // The time stays in UTC, so the day shown can differ from the local one near midnight.
  if (!GetFileTime(file.get(), nullptr, nullptr, &written) || !FileTimeToSystemTime(&written, &day)) return false;
  return SUCCEEDED(StringCchPrintfW(out, CZoruAboutTab::TextChars, u"%d.%d.%d", day.wMonth, day.wDay, day.wYear));
}

// Up to six decimal numbers of the stored date, split at "/" and ":"; missing ones are 0.
std::vector<int> DateNumbers(const std::u16string& text) {
  // "3/7/2024" gives 3, 7, 2024, 0, 0, 0. Text without leading digits, such as "soon", gives
  // zeros, which later fail as a date.
  std::vector<int> numbers(6, 0);
  size_t index = 0;
  size_t start = 0;
  while (index < numbers.size() && start <= text.size()) {
    const size_t end = text.find_first_of(u"/:", start);
    const std::u16string piece = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    // An empty piece takes no slot, so "3//2024" puts 2024 second.
    if (!piece.empty()) numbers[index++] = static_cast<int>(wcstol(piece.c_str(), nullptr, 10));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return numbers;
}

}  // namespace

DWORD CZoruAboutTab::ReservedAboutHook() { return ZORU_SUCCESS; }

// A missing worker is a failure, but a missing printer service or driver block is a success that
// leaves lists unfilled. Each list is filled only while it is empty, so a repeated call doesn't
// duplicate lines.
DWORD CZoruAboutTab::CreateOptionPost() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  m_pZoruPrinterService = m_pConfigWorker->GetPrinterService();
  if (m_pZoruPrinterService == nullptr) return ZORU_SUCCESS;
  if (!m_pZoruPrinterService->EnsureInitialized()) return ZORU_FAILURE;
  m_hPrinter = m_pZoruPrinterService->PrinterHandle();
  DRIVER_INFO_3W* driverBlock = nullptr;
  // Unread, the block stays null, which is looked at below.
  static_cast<void>(m_pZoruPrinterService->getDriverInfo3Struct(&driverBlock));
  // Owns the block across the returns below. The driver strings point into it and must not be kept
  // after this call.
  LocalBlock owned(driverBlock);
  if (m_pConfigWorker->GetOptionCount(FeatureTitle) == 0 && driverBlock != nullptr) DisplayTitle(*driverBlock);
  if (driverBlock == nullptr) return ZORU_SUCCESS;
  if (m_pConfigWorker->GetOptionCount(FeatureDriverFiles) == 0) VFillDriverFileList(*driverBlock);
  if (m_pConfigWorker->GetOptionCount(FeatureNotification) == 0) VFillUpNotifyList();
  return ZORU_SUCCESS;
}

// The stamp must come before the rebuild, because VFillUpNotifyList reads NotifyDate back from the
// printer.
DWORD CZoruAboutTab::OnApplySettings() {
  // The date only paces the update notices: one not stored shows them again sooner.
  static_cast<void>(SetNotifyDateInRegistry());
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(m_pConfigWorker->RemoveOptions(FeatureNotification));
  // If the removal was refused, the old lines are still counted and stay, rather than being
  // doubled.
  if (m_pConfigWorker->GetOptionCount(FeatureNotification) == 0) VFillUpNotifyList();
  return ZORU_SUCCESS;
}

void CZoruAboutTab::AddLine(DWORD featureId, const std::u16string& line) {
  // LPTR zeroes the record, so copying at most ZORU_TEXT_CHARS - 1 characters leaves a terminator
  // in place.
  auto* record = static_cast<_ZORU_OPTION*>(LocalAlloc(LPTR, sizeof(_ZORU_OPTION)));
  if (record == nullptr) ThrowVOZException(u"CZoruAboutTab::AddLine", __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  line.copy(record->wchDisplayName, ZORU_TEXT_CHARS - 1);
  // Count plus one is a free id only while the ids run from 1 without gaps, so lines are removed
  // as a whole list, not singly.
  const DWORD optionId = m_pConfigWorker->GetOptionCount(featureId) + 1;
  // The worker takes the record, also when it refuses it.
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(m_pConfigWorker->AddOption(static_cast<DWORD>(m_nClassID), featureId, optionId, record, 1));
}

// The version stays empty when no plug-in path is found, giving "Name  ()". A plug-in without a
// version resource shows its date there.
void CZoruAboutTab::DisplayTitle(const DRIVER_INFO_3W& driver) {
  constexpr WCHAR kMethod[] = u"CZoruAboutTab::DisplayTitle";
  WCHAR version[TextChars] = {};
  WCHAR plugin[MAX_PATH] = {};
  // The plug-in's own file in the driver folder.
  if (m_pZoruPrinterService->getFilePathFromTag(u"ZORU_UI_PLUGIN", plugin)) {
    int hasVersion = 0;
    if (!BGetFileVersion(plugin, version, &hasVersion, ProductVersion)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"BGetFileVersion failed filename=%s", plugin);
    }
  }
  WCHAR title[TextChars] = {};
  // On overflow the text is cut but still terminated, so the title is added even after the logged
  // error.
  if (FAILED(StringCchPrintfW(title, TextChars, u"%s  (%s)", driver.pName != nullptr ? driver.pName : u"", version))) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"StringCchPrintf failed");
  }
  if (m_pConfigWorker->GetOptionCount(FeatureTitle) == 0) AddLine(FeatureTitle, title);
}

void CZoruAboutTab::VFillDriverFileList(const DRIVER_INFO_3W& driver) {
  for (LPCWSTR path : {driver.pDataFile, driver.pDriverPath, driver.pConfigFile, driver.pHelpFile}) {
    if (path != nullptr && path[0] != 0) VAddStringToListBox(path);
  }
  // The dependent files are one block of terminated strings closed by an empty one. "A.DLL" has 5
  // characters, so the next name starts 6 further on.
  for (LPCWSTR file = driver.pDependentFiles; file != nullptr && file[0] != 0; file += wcslen(file) + 1) {
    VAddStringToListBox(file);
  }
}

// A file whose version and date both fail still gets a line, with the "0" that BGetFileVersion put
// there.
void CZoruAboutTab::VAddStringToListBox(LPCWSTR path) {
  WCHAR version[TextChars] = {};
  int hasVersion = 0;
  if (!BGetFileVersion(path, version, &hasVersion, FileVersion)) {
    ZLogMessage(LogLevel::Error, u"CZoruAboutTab::VAddStringToListBox", __LINE__, u"BGetFileVersion failed filename=%s",
                path);
  }
  WCHAR line[TextChars] = {};
  // The name is padded to 12 characters to align the columns: "QXDATA.GPD" gets two spaces. Longer
  // names are not cut to that width.
  StringCchPrintfW(line, TextChars, u"%-12s\t\t%s", VRemovePrefix(path).c_str(), version);
  AddLine(FeatureDriverFiles, line);
}

bool CZoruAboutTab::BGetFileVersion(LPCWSTR path, LPWSTR out, int* hasVersion, int form) {
  constexpr WCHAR kMethod[] = u"CZoruAboutTab::BGetFileVersion";
  if (path == nullptr || out == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"pSrcPath/pDest is NULL");
    return false;
  }
  // Set before anything can fail, so the caller has readable text even when the result is false.
  StringCchCopyW(out, TextChars, u"0");
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0) {
    // A data file carries no version: the page shows its date instead.
    ZLogMessage(LogLevel::General, kMethod, __LINE__,
                u"dwVersionInfoSize is 0.GetFileVersionInfoSize failed for %s ;error=%d", path, GetLastError());
    // Also 0 when the file does not exist; only the return value tells whether a date was found.
    if (hasVersion != nullptr) *hasVersion = 0;
    return FileDate(path, out);
  }
  if (hasVersion != nullptr) *hasVersion = 1;
  LocalBlock block(LocalAlloc(LPTR, size));
  if (!block) ThrowVOZException(kMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  if (!GetFileVersionInfoW(path, 0, size, block.get())) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetFileVersionInfo failed for %s ;error=%d", path,
                GetLastError());
    return false;
  }
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The backslash asks for the root block with the fixed version numbers. The pointer returned
  // lies inside block, so it is valid only while block lives.
  if (!VerQueryValueW(block.get(), u"\\", reinterpret_cast<void**>(&info), &length) || info == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"VerQueryValue failed ;error=%d", GetLastError());
    return false;
  }
  // Each DWORD packs two numbers of 16 bits: 0x00020003 and 0x00040005 print as 2.3.4.5. Any form
  // other than ProductVersion selects the file version.
  const DWORD most = form == ProductVersion ? info->dwProductVersionMS : info->dwFileVersionMS;
  const DWORD least = form == ProductVersion ? info->dwProductVersionLS : info->dwFileVersionLS;
  StringCchPrintfW(out, TextChars, u"%d.%d.%d.%d", HIWORD(most), LOWORD(most), HIWORD(least), LOWORD(least));
  return true;
}

// NotifyDate takes precedence over InstallDate, and the second line says which case applies. With
// neither stored, the date line carries its label alone.
void CZoruAboutTab::VFillUpNotifyList() {
  if (m_hPrinter == nullptr) {
    Refuse(u"CZoruAboutTab::VFillUpNotifyList", __LINE__, ERROR_INVALID_DATA,
           u"m_hPrinter is NULL. Memory allocation failed.");
    return;
  }
  std::u16string installDate;
  std::u16string notifyDate;
  WCHAR shown[TextChars] = {};
  if (ReadDate(kNotifyDate, notifyDate)) {
    VGetDateFormatForNotification(notifyDate.c_str(), shown);
    VAddStringToNotifyListBox(NotifyLineDate, shown);
    VAddStringToNotifyListBox(NotifyLineNotified, nullptr);
    return;
  }
  if (ReadDate(kInstallDate, installDate)) VGetDateFormatForNotification(installDate.c_str(), shown);
  VAddStringToNotifyListBox(NotifyLineDate, shown);
  VAddStringToNotifyListBox(NotifyLineInstalled, nullptr);
}

bool CZoruAboutTab::ReadDate(LPCWSTR valueName, std::u16string& date) {
  // One unit more than GetPrinterDataW may fill (129 against 128) and zeroed, so the text is
  // terminated even if the stored value is not.
  WCHAR text[kStoredDateBytes / sizeof(WCHAR) + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  // A value longer than the buffer makes the call fail and so counts as absent.
  if (GetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(valueName), &type, reinterpret_cast<BYTE*>(text), kStoredDateBytes,
                      &needed) != ERROR_SUCCESS) {
    return false;
  }
  date = text;
  return true;
}

// The date matters only for NotifyLineDate; other kinds ignore it and show a fixed text.
void CZoruAboutTab::VAddStringToNotifyListBox(int kind, LPCWSTR date) {
  std::u16string line;
  if (kind == NotifyLineDate) {
    WCHAR text[TextChars] = {};
    if (FAILED(StringCchPrintfW(text, TextChars, u"%s %s", LocalizedText(*this, DateLabelString).c_str(),
                                date != nullptr ? date : u""))) {
      ZLogMessage(LogLevel::Error, u"CZoruAboutTab::VAddStringToNotifyListBox", __LINE__, u"StringCchPrintf failed");
    }
    line = text;
  } else {
    line = LocalizedText(*this, kind == NotifyLineInstalled ? InstalledString : NotifiedString);
  }
  AddLine(FeatureNotification, line);
}

void CZoruAboutTab::VGetDateFormatForNotification(LPCWSTR stored, LPWSTR out) {
  const std::u16string text = stored != nullptr ? stored : u"";
  std::vector<int> numbers(6, 0);
  // Longer text is not parsed. Its zeros fail as a date, so the text itself is shown, cut to fit.
  if (text.size() <= TextChars - 2) numbers = DateNumbers(text);
  SYSTEMTIME utc{};
  utc.wMonth = static_cast<WORD>(numbers[0]);
  utc.wDay = static_cast<WORD>(numbers[1]);
  utc.wYear = static_cast<WORD>(numbers[2]);
  utc.wHour = static_cast<WORD>(numbers[3]);
  utc.wMinute = static_cast<WORD>(numbers[4]);
  utc.wSecond = static_cast<WORD>(numbers[5]);
  SYSTEMTIME local{};
  // Null means the current time zone. The hour matters: 23:30 UTC is already the next day one hour
  // east. When the conversion fails the UTC day is tried, and an impossible one, such as month 13,
  // is then refused by BGetDateFormat.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    local = SYSTEMTIME{};
    local.wMonth = utc.wMonth;
    local.wDay = utc.wDay;
    local.wYear = utc.wYear;
  }
  constexpr WCHAR kMethod[] = u"CZoruAboutTab::VGetDateFormatForNotification";
  if (BGetDateFormat(local, out)) {
    ZLogMessage(LogLevel::General, kMethod, __LINE__, u"BGetDateFormat succeeded");
  } else {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"BGetDateFormat failed");
    StringCchCopyW(out, TextChars, text.c_str());
  }
}

bool CZoruAboutTab::BGetDateFormat(const SYSTEMTIME& day, LPWSTR out) {
  WCHAR formatted[TextChars] = {};
  // A null format selects the locale's short date, and LOCALE_NOUSEROVERRIDE ignores the user's
  // own changes to it.
  if (GetDateFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &day, nullptr, formatted, TextChars) == 0) {
    ZLogMessage(LogLevel::Error, u"CZoruAboutTab::BGetDateFormat", __LINE__,
                u"Date String Size is 0 or Buffer size is insufficient ;error=%d", GetLastError());
    return false;
  }
  const std::u16string text = formatted;
  std::u16string joined;
  size_t start = 0;
  // The order of the pieces is the locale's: "3/7/2024" becomes "03/07/2024" and "2024-3-7"
  // becomes "2024/03/07".
  for (int piece = 0; start <= text.size(); ++piece) {
    const size_t end = text.find_first_of(u"/-.", start);
    std::u16string part = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (part.size() < 2) part.insert(0, 1, u'0');
    if (piece > 0) joined += u'/';
    joined += part;
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return SUCCEEDED(StringCchCopyW(out, TextChars, joined.c_str()));
}

// Needs the handle from CreateOptionPost; before that it logs and returns FALSE.
BOOL CZoruAboutTab::SetNotifyDateInRegistry() {
  constexpr WCHAR kMethod[] = u"CZoruAboutTab::SetNotifyDateInRegistry";
  if (m_hPrinter == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_hPrinter is NULL");
    return FALSE;
  }
  SYSTEMTIME now{};
  // UTC, as VGetDateFormatForNotification expects when it converts to local time.
  GetSystemTime(&now);
  WCHAR stamp[TextChars] = {};
  StringCchPrintfW(stamp, TextChars, kStoredDateFormat, now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute,
                   now.wSecond);
  // The size includes the terminator: 19 characters make 40 bytes, well within what ReadDate
  // accepts.
  const DWORD bytes = static_cast<DWORD>((wcslen(stamp) + 1) * sizeof(WCHAR));
  const DWORD written =
      SetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(kNotifyDate), REG_SZ, reinterpret_cast<BYTE*>(stamp), bytes);
  if (written != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Could not write to Registry(%s). Error=%d", kNotifyDate, written);
    return FALSE;
  }
  return TRUE;
}
