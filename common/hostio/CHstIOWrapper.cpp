/*
 * Builds the list of media by input source, caches it in the registry and turns its entries into
 * display text. InitBidi works once until ClearMediaState and calls RefreshMediaCache, which
 * chooses between the data file alone, the registry cache, and the data file overlaid with the
 * printer's answer. The data file comes before the printer, because the printer's records only
 * update entries already in m_mediaList. Two registry time stamps steer the choice, so it carries
 * over from one wrapper object to the next. DWGetMedia and GetMediaForInputSource then read the
 * finished list.
 */
#include "common/hostio/CHstIOWrapper.h"

#include <strsafe.h>

#include <cstdlib>
#include <cstring>

#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/hostio/CHstIOQuery.h"
#include "common/hostio/HostIoLog.h"
#include "common/identity/RegionalNumbers.h"
#include "common/ownership/LocalBlock.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "common/strings/CStringLocalize.h"
#include "common/tickets/CZoruConcreteFeatureTicketMgr.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"

namespace {

// Any other stored option, including the 0 that InitBidi starts from, leaves the printer queries
// on.
constexpr DWORD kBidiOff = 2;
constexpr ULONGLONG kReuseWindow = 50000000ULL;     // 5 s in FILETIME units
constexpr ULONGLONG kBackOffWindow = 600000000ULL;  // 60 s
// An id of up to six characters is read as a decimal number.
constexpr size_t kShortMediaIdChars = 7;            // longer ids are custom media GUIDs
constexpr DWORD kStatusLoaded = QXDTSTAT_MEDIA_LOADED;
constexpr DWORD kStatusProtected = QXDTSTAT_MEDIA_PROTECTED;
constexpr DWORD kStatusNotAvailable = QXDTSTAT_MEDIA_NOT_AVAILABLE;

// Localized strings of the media text.
constexpr DWORD kSourceSeparatorString = 3994;
constexpr DWORD kMediaSeparatorString = 4984;
constexpr DWORD kInchString = 3333;
constexpr DWORD kMillimetreString = 3334;
constexpr DWORD kNoWidthString = 8428;
constexpr DWORD kNotLoadedString = 8454;

// Joins the two halves into one count of 100 ns units, so that times can be subtracted: 10000000
// is one second.
ULONGLONG AsNumber(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::u16string Localized(DWORD stringId) {
  WCHAR text[MAX_PATH] = {};
  // An unknown string id leaves the text empty.
  static_cast<void>(CStringLocalize::LoadLocalizedString(&stringId, text));
  return text;
}

// The length -1 makes the conversion count the terminator, so a text of two letters gives a size
// of 3; the final substr cuts the terminator off again. Null, empty or unconvertible text gives an
// empty string.
std::u16string FromUtf8(const char* text) {
  if (text == nullptr || text[0] == '\0') return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::u16string wide(size > 0 ? size : 0, u'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
  return wide.substr(0, wide.find(u'\0'));
}

// Shared by the printer path and the cache path, so that both raise m_bNeedsCalibration for the
// same states.
bool CalibrationDue(DWORD calibration) { return calibration == 1 || calibration == 2; }

// Saving and loading must both build the value name here, or the cache would not find its own
// records.
std::u16string RecordValueName(DWORD index) {
  WCHAR name[MAX_PATH] = {};
  StringCchPrintfW(name, MAX_PATH, u"%s%d", CHstIOWrapper::RecordValuePrefix, index);
  return name;
}

// Opens the printer's own data file on this thread's connection, so that the ticket managers
// answer for this printer and not for one the thread opened before.
bool OpenPrinterDataFile(CPrinterService* service) {
  WCHAR dataFile[MAX_PATH] = {};
  if (service == nullptr || service->DWGetZDFPath(dataFile) != ZORU_SUCCESS) return false;
  CZoruConcreteFeatureTicketMgr concreteFeatures;
  return concreteFeatures.SetTicket(dataFile) == 0;
}

}  // namespace

CHstIOWrapper::CHstIOWrapper(CPrinterService* printerService) : m_pPrinterService(printerService) {}

CHstIOWrapper::~CHstIOWrapper() {
  m_customMediaMap.clear();
  m_mediaList.clear();
}

HANDLE CHstIOWrapper::PrinterHandle() const {
  return m_pPrinterService != nullptr ? m_pPrinterService->PrinterHandle() : nullptr;
}

// Without a printer service PrinterHandle gives null, and this check turns each read into a logged
// failure. The time stamps then read as zero and the cache counts as absent. On success the caller
// takes over the block in data and passes it to a LocalBlock.
BOOL CHstIOWrapper::GetDataFromRegistry(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, BYTE** data, DWORD* size) {
  if (hPrinter == nullptr || keyName == nullptr) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::GetDataFromRegistry", __LINE__,
                u"hPrinter or wcsKeyName are NULL");
    return FALSE;
  }
  return CRegistry::GetDataFromRegistry(hPrinter, keyName, valueName, data, size);
}

BOOL CHstIOWrapper::WriteIntoRegistry(HANDLE hPrinter, int toUserKey, LPCWSTR keyName, LPCWSTR valueName,
                                      const BYTE* data, DWORD size, DWORD type) {
  return CRegistry::WriteIntoRegistry(hPrinter, toUserKey, keyName, valueName, data, size, type);
}

// Later calls return at once, so the option is read again only after ClearMediaState. Custom media
// should be added before this call, because MediaIdOf looks them up while the printer's answer is
// being merged.
void CHstIOWrapper::InitBidi() {
  if (m_bBidiInitialized) return;
  DWORD bidiOption = 0;
  if (m_pPrinterService != nullptr)
    m_pPrinterService->GetStoredFeatureOption(kFeatureBidirectionalCommunication, &bidiOption);
  m_bBidiEnabled = bidiOption != kBidiOff;
  RefreshMediaCache();
}

void CHstIOWrapper::RefreshMediaCache() {
  // Set before the outcome is known: a failed query still counts as initialized, and DWGetMedia
  // then serves the entries of the data file.
  m_bBidiInitialized = TRUE;
  if (!m_bBidiEnabled) {
    GetMediasFromZDF();
    return;
  }
  FILETIME nowTime = {};
  GetSystemTimeAsFileTime(&nowTime);
  const ULONGLONG now = AsNumber(nowTime);
  FILETIME failTime = {};
  GetBidiTimestamp(&failTime, TimestampFail);
  const ULONGLONG fail = AsNumber(failTime);
  // A zero stamp means no known failure. The subtraction is unsigned, so a stamp that lies ahead
  // of the clock wraps to a huge age: one second ahead gives 2^64 - 10000000, which is past the
  // window. A clock set back therefore does not prolong the pause.
  if (fail == 0 || now - fail >= kBackOffWindow) {
    FILETIME successTime = {};
    GetBidiTimestamp(&successTime, TimestampSuccess);
    const ULONGLONG success = AsNumber(successTime);
    // A success 3 s old (30000000 units) reuses the cache, while one of exactly 5 s asks the
    // printer again. The same wrap-around makes a stamp in the future count as too old.
    if (success != 0 && now - success < kReuseWindow) {
      LoadMediasFromRegistry();
      return;
    }
    // This order matters: the printer's answer is merged only into entries that the data file has
    // already supplied, and with an input count of 0 it is not merged at all.
    GetMediasFromZDF();
    UpdateMediasFromPrinter();
    return;
  }
  // The printer failed to answer less than a minute ago.
  GetMediasFromZDF();
}

// Starts from an empty list and a count of 0 and sets the count only after a full read, so a
// failure leaves no partial list behind.
void CHstIOWrapper::GetMediasFromZDF() {
  m_mediaList.clear();
  m_uiInputCount = 0;
  WCHAR dataFile[MAX_PATH] = {};
  if (m_pPrinterService == nullptr || m_pPrinterService->DWGetZDFPath(dataFile) != ZORU_SUCCESS) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::GetMediasFromZDF", __LINE__, u"Unable to get ZDF path");
    return;
  }
  CZoruConcreteFeatureTicketMgr concreteFeatures;
  DWORD count = 0;
  if (concreteFeatures.SetTicket(dataFile) != ZORU_SUCCESS ||
      concreteFeatures.getInputSourceDetailsFromOptionID(&count, m_mediaList) != ZORU_SUCCESS) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::GetMediasFromZDF", __LINE__, u"Unable to read the input sources");
    m_mediaList.clear();
    return;
  }
  m_uiInputCount = count;
  ZLogMessage(HostIoLog::Trace, u"CHstIOWrapper::GetMediasFromZDF", __LINE__, u"Number of input sources %d",
              m_uiInputCount);
}

// Expects the list and m_uiInputCount from GetMediasFromZDF. The records are merged into the list,
// and the result is then saved for later wrappers.
void CHstIOWrapper::UpdateMediasFromPrinter() {
  CHstIOQuery query(m_pPrinterService);
  void* context = nullptr;
  if (query.initQuery(&context)) {
    QXDTSTAT_MEDIA_STATUS* chain = nullptr;
    DWORD count = 0;
    if (query.getMediaInfo(context, &chain, &count)) {
      if (chain != nullptr && m_uiInputCount > 0) {
        m_bUpdated = TRUE;
        DWORD passed = 0;
        // Stops after as many records as there are input sources, even if the chain is longer.
        // Records without a matching entry count towards that limit too.
        for (QXDTSTAT_MEDIA_STATUS* record = chain; record != nullptr && passed < m_uiInputCount;
             record = record->pNext, ++passed) {
          FindMediaFromPrinterInZDF(record);
        }
      } else {
        ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::UpdateMediasFromPrinter", __LINE__,
                    u"MediaInfo is NULL or number of Input Source is not correct(%d)", m_uiInputCount);
      }
      // Stores the merged entries, not the library's records, so sources the printer did not
      // report are cached with their data file values.
      SaveMediasToRegistry();
      SetBidiTimestamp(FALSE, TimestampSuccess);
      // The merge has copied the texts and numbers into the entries, so nothing refers to the
      // chain any more. It must go back before the context it is released through is deleted.
      query.ReleaseMemory(context, chain);
    }
    query.DeleteContext(context);
  }
  // Runs after a failed initQuery as well, since the library may have been loaded by then. It has
  // to follow DeleteContext, which calls into the library.
  query.UnloadLibrary();
  // Starts the 60 s pause. It covers a library that did not load, a context that did not open and
  // a media request that failed.
  if (!m_bUpdated) SetBidiTimestamp(FALSE, TimestampFail);
}

// An entry matches only when both index and kind agree, and the first match takes the record. A
// record without a match is logged and dropped; the list never grows here.
void CHstIOWrapper::FindMediaFromPrinterInZDF(QXDTSTAT_MEDIA_STATUS* record) {
  if (record == nullptr) return;
  // An index of -1 is treated as input 1. The change is made in the library's own record, which is
  // still held at this point.
  if (record->lInputIndex == -1) record->lInputIndex = 1;
  for (_TMediaInfo& entry : m_mediaList) {
    if (static_cast<LONG>(entry.dwInputIndex) == record->lInputIndex && entry.dwInputKind == record->dwInputKind) {
      UpdateMedia(record, entry);
      return;
    }
  }
  ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::FindMediaFromPrinterInZDF", __LINE__,
              u"Media not matched between HstIO library and database");
}

// "4711" has four characters and becomes 4711, while a GUID is looked up among the custom media.
// An empty id or an unknown GUID gives MEDIA_ID_NONE, and DWGetMedia then shows the name the
// printer sent.
LONG CHstIOWrapper::MediaIdOf(const char* mediaIdText) const {
  if (mediaIdText == nullptr || mediaIdText[0] == '\0') return MEDIA_ID_NONE;
  if (std::strlen(mediaIdText) < kShortMediaIdChars) return static_cast<LONG>(std::strtol(mediaIdText, nullptr, 10));
  const auto found = m_customMediaMap.find(mediaIdText);
  return found != m_customMediaMap.end() ? found->second : MEDIA_ID_NONE;
}

// Overwrites the status, name and media id in any case, but the size and the protection only for
// loaded media. An unloaded source keeps the values its entry had before.
void CHstIOWrapper::UpdateMedia(QXDTSTAT_MEDIA_STATUS* record, _TMediaInfo& entry) {
  const DWORD status = record->dwStatus;
  // Holds the masked status bit rather than 0 or 1, so users compare it with 0. The same goes for
  // dwProtected.
  entry.dwLoaded = status & kStatusLoaded;
  entry.dwAvailable = (status & kStatusNotAvailable) == 0 ? 1 : 0;
  entry.dwCalibrationState = record->dwCalibrationState;
  if (entry.dwLoaded != 0 && CalibrationDue(entry.dwCalibrationState)) m_bNeedsCalibration = TRUE;

  // A name longer than the field is cut to it.
  const std::u16string name = FromUtf8(record->pszName);
  StringCchCopyW(entry.szMediaName, MEDIA_NAME_CHARS, name.empty() ? u"-" : name.c_str());
  entry.lMediaId = MediaIdOf(record->pszMediaId);
  if (entry.dwLoaded != 0) {
    entry.lWidth = static_cast<LONG>(record->dwWidth);
    entry.lLength = static_cast<LONG>(record->dwLength);
    entry.dwProtected = status & kStatusProtected;
  }

  constexpr LPCWSTR where = u"CHstIOWrapper::UpdateMedia";
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** Status: %d", status);
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** Loaded: %d", entry.dwLoaded);
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** Protected: %d", entry.dwProtected);
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** Height: RollInfo = %d, Tellmar = %d", entry.lLength,
              record->dwLength);
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** Width:  RollInfo = %d, Tellmar = %d", entry.lWidth,
              record->dwWidth);
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** MediaName: %s", entry.szMediaName);
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** MediaId: %d", entry.lMediaId);
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** Calibration: %d", entry.dwCalibrationState);
  ZLogMessage(HostIoLog::Trace, where, __LINE__, u"*** Needs calibration: %d", m_bNeedsCalibration);
}

// Writes each entry as the raw bytes of _TMediaInfo. A change to that structure's size makes older
// records fail the size check in LoadMediasFromRegistry, and the printer is asked instead.
void CHstIOWrapper::SaveMediasToRegistry() {
  // Counts the successful writes only; this number, not m_uiInputCount, is what loading compares
  // its records with.
  DWORD written = 0;
  for (DWORD index = 0; index < m_uiInputCount && index < m_mediaList.size(); ++index) {
    if (WriteIntoRegistry(PrinterHandle(), 1, CacheKey, RecordValueName(index).c_str(),
                          reinterpret_cast<const BYTE*>(&m_mediaList[index]), sizeof(_TMediaInfo), REG_BINARY)) {
      ++written;
    }
  }
  if (!WriteIntoRegistry(PrinterHandle(), 1, CacheKey, CountValue, reinterpret_cast<const BYTE*>(&written),
                         sizeof(written), REG_DWORD)) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::SaveMediasToRegistry", __LINE__,
                u"The number of cached media could not be stored");
  }
}

// Takes the cache as a whole or not at all. If the count or one record is missing or has the wrong
// size, the list is rebuilt from the data file and the printer, as if there were no cache.
void CHstIOWrapper::LoadMediasFromRegistry() {
  m_mediaList.clear();
  bool complete = false;
  BYTE* data = nullptr;
  DWORD size = 0;
  bool calibrationDue = false;
  const BOOL countRead = GetDataFromRegistry(PrinterHandle(), CacheKey, CountValue, &data, &size);
  const LocalBlock ownedData(data);
  if (countRead && data != nullptr && size == sizeof(DWORD)) {
    DWORD count = 0;
    std::memcpy(&count, data, sizeof(count));
    // Provisional: if the cache turns out incomplete, GetMediasFromZDF sets the count anew.
    m_uiInputCount = count;
    // The count is the registry's word: reading stops at the first record that is not there, since
    // the cache is then dropped anyway.
    for (DWORD index = 0; index < count; ++index) {
      BYTE* record = nullptr;
      DWORD recordSize = 0;
      const BOOL recordRead =
          GetDataFromRegistry(PrinterHandle(), CacheKey, RecordValueName(index).c_str(), &record, &recordSize);
      const LocalBlock ownedRecord(record);
      const bool found = recordRead && record != nullptr && recordSize == sizeof(_TMediaInfo);
      if (found) {
        _TMediaInfo media = {};
        std::memcpy(&media, record, sizeof(media));
        // The texts end within their fields, as every copy of a record leaves them; a record this
        // system wrote comes back byte for byte.
        media.szMediaName[MEDIA_NAME_CHARS - 1] = 0;
        media.szCategory[MEDIA_CATEGORY_CHARS - 1] = 0;
        calibrationDue |= media.dwLoaded != 0 && CalibrationDue(media.dwCalibrationState);
        m_mediaList.push_back(media);
      }
      if (!found) break;
    }
    // With a count of 4 and the third record missing, the loop stops with 2 entries; 2 is not 4,
    // so the cache is dropped.
    complete = m_mediaList.size() == count;
  }
  if (complete) {
    // Only records of a cache that is taken say whether a medium needs calibrating.
    if (calibrationDue) m_bNeedsCalibration = TRUE;
    m_bUpdated = TRUE;
    return;
  }
  GetMediasFromZDF();
  UpdateMediasFromPrinter();
}

// Makes the next InitBidi read the option and the media again. The custom media map and the
// registry's time stamps stay, so the 5 s and 60 s windows still apply to that call.
void CHstIOWrapper::ClearMediaState() {
  m_bBidiInitialized = FALSE;
  m_bBidiEnabled = TRUE;
  m_bUpdated = FALSE;
  m_bNeedsCalibration = FALSE;
  m_uiInputCount = 0;
  m_mediaList.clear();
}

// A value that is missing or has the wrong size leaves the time at zero, which RefreshMediaCache
// takes as "never". Kind 0 reads the fail stamp and any other kind the success stamp.
void CHstIOWrapper::GetBidiTimestamp(FILETIME* time, DWORD kind) {
  if (time == nullptr) return;
  *time = {};
  BYTE* data = nullptr;
  DWORD size = 0;
  const BOOL read = GetDataFromRegistry(PrinterHandle(), CacheKey, kind != 0 ? SuccessValue : FailValue, &data, &size);
  const LocalBlock ownedData(data);
  if (read && data != nullptr && size == sizeof(FILETIME)) std::memcpy(time, data, sizeof(FILETIME));
}

// With reset set, a zero time is written instead of the current one, which lifts the pause or the
// reuse of the cache. A kind above TimestampBoth changes nothing.
void CHstIOWrapper::SetBidiTimestamp(BOOL reset, DWORD kind) {
  if (kind > TimestampBoth) return;
  FILETIME time = {};
  if (!reset) GetSystemTimeAsFileTime(&time);
  const auto* bytes = reinterpret_cast<const BYTE*>(&time);
  // A timestamp left unwritten only makes the next query ask the printer sooner.
  if (kind == TimestampFail || kind == TimestampBoth) {
    static_cast<void>(WriteIntoRegistry(PrinterHandle(), 1, CacheKey, FailValue, bytes, sizeof(time), REG_BINARY));
  }
  if (kind == TimestampSuccess || kind == TimestampBoth) {
    static_cast<void>(WriteIntoRegistry(PrinterHandle(), 1, CacheKey, SuccessValue, bytes, sizeof(time), REG_BINARY));
  }
}

// The first entry with this option id wins. When none matches, the caller's record is left as it
// was.
DWORD CHstIOWrapper::GetMediaForInputSource(LONG inputSourceOptionId, _TMediaInfo* media) {
  if (media == nullptr) return ZORU_FAILURE;
  for (const _TMediaInfo& entry : m_mediaList) {
    if (entry.lInputSourceOptionId == inputSourceOptionId) {
      CopyMediaInfo(media, &entry);
      return ZORU_SUCCESS;
    }
  }
  return ZORU_FAILURE;
}

// Gives a known paper name if the dimensions have one, otherwise width and length in the chosen
// unit. Kind 3 and entries without a length show the width alone.
std::u16string CHstIOWrapper::SizeText(const _TMediaInfo& entry, DWORD unit) const {
  if (entry.lWidth <= 0) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::DWGetMedia", __LINE__, u"Width Value is Negative = %d", 0);
    return Localized(kNoWidthString);
  }
  const bool inches = unit == UnitInches;
  const std::u16string unitText = Localized(inches ? kInchString : kMillimetreString);
  // The numbers as the user's region writes them.
  const double factor = inches ? 1.0 : 25.4;
  // The stored sizes are thousandths of a millimetre: 210000 / 25400 is about 8.27 inches, and
  // times 25.4 it is 210 mm.
  const double width = entry.lWidth / 25400.0 * factor;
  const double length = entry.lLength / 25400.0 * factor;
  WCHAR text[MAX_PATH] = {};
  if (entry.dwInputKind == 3 || length <= 0) {
    return RegionalNumbers::WideDecimal(width, 2) + u" " + unitText;
  }
  CZoruPaperSizeTicketMgr paperSizes(PrinterHandle());
  // The lookup takes the stored units, not the converted numbers. A name found this way is
  // returned without a unit, so it reads the same for inches and millimetres.
  _PAPERDETAILS details = {};
  if (paperSizes.GetPaperNameForDimensions(static_cast<DWORD>(entry.lWidth), static_cast<DWORD>(entry.lLength), text,
                                           &details) == ZORU_SUCCESS) {
    return text;
  }
  return RegionalNumbers::WideDecimal(width, 2) + u" \u00d7 " + RegionalNumbers::WideDecimal(length, 2) + u" " +
         unitText;
}

// Builds the source name, a separator, the media name, another separator and the size; an unloaded
// source gets the "not loaded" text after its name. The caller's text is untouched when the index
// or the entry is refused, and empty when the source name cannot be read. The protection flag is
// written on success only.
DWORD CHstIOWrapper::DWGetMedia(DWORD index, DWORD unit, std::u16string& text, DWORD* isProtected) {
  // Both limits are checked because the count and the list are filled separately and the list may
  // be the shorter one.
  if (index >= m_uiInputCount || index >= m_mediaList.size() || !m_bBidiInitialized) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::DWGetMedia", __LINE__,
                u"Either uiMediaIndex is out of Bounds or Bidi is not initialized");
    return ZORU_FAILURE;
  }
  const _TMediaInfo& entry = m_mediaList[index];
  if (entry.dwAvailable == 0 || entry.dwInputKind == 0) {
    ZLogMessage(HostIoLog::Trace, u"CHstIOWrapper::DWGetMedia", __LINE__,
                u"Traytype is 0 which is for Printer Auto Select and we dont display Printer Auto Select in Currently "
                u"loaded info ");
    return ZORU_FAILURE;
  }
  text.clear();
  // Must come before the ticket managers below are asked. The result is not checked here; a source
  // name that cannot be read ends the call further down.
  OpenPrinterDataFile(m_pPrinterService);
  CZoruConcreteFeatureTicketMgr concreteFeatures;
  WCHAR name[MAX_PATH] = {};
  const DWORD sourceStatus =
      concreteFeatures.DWGetPaperSourceString(static_cast<DWORD>(entry.lInputSourceOptionId), name);
  if (sourceStatus != ZORU_SUCCESS) {
    ZLogMessage(HostIoLog::Failure, u"CHstIOWrapper::DWGetMedia", __LINE__,
                u"Not able to obtain PaperSource Information");
    return sourceStatus;
  }
  text.append(name).append(Localized(kSourceSeparatorString)).append(u" ");
  if (entry.dwLoaded != 0) {
    // The name from the printer is the fallback; the installed type's string replaces it when the
    // media id is valid and has one.
    std::u16string mediaName = entry.szMediaName;
    if (entry.lMediaId == MEDIA_ID_NONE) {
      ZLogMessage(HostIoLog::Warning, u"CHstIOWrapper::DWGetMedia", __LINE__, u"MediaID is Invalid");
    } else {
      WCHAR typeName[MAX_PATH] = {};
      if (concreteFeatures.DWGetInstalledMediaTypeString(entry.lMediaId, typeName) == ZORU_SUCCESS) {
        mediaName = typeName;
      } else {
        ZLogMessage(HostIoLog::Warning, u"CHstIOWrapper::DWGetMedia", __LINE__,
                    u"String not present for the corresponding MediaID");
      }
    }
    text.append(mediaName).append(Localized(kMediaSeparatorString)).append(u" ");
    text.append(SizeText(entry, unit));
  } else {
    text.append(Localized(kNotLoadedString));
  }
  if (isProtected != nullptr) *isProtected = entry.dwProtected;
  return ZORU_SUCCESS;
}

// Keys are stored as 8-bit text because MediaIdOf searches with the 8-bit id from the printer's
// record. A GUID that does not fit into MAX_PATH bytes with its terminator fails to convert and is
// not added.
void CHstIOWrapper::addCustomMediaDetailsToHostIO(LPCWSTR mediaGuid, LONG mediaId) {
  char guid[MAX_PATH] = {};
  if (mediaGuid == nullptr || WideCharToMultiByte(CP_ACP, 0, mediaGuid, -1, guid, MAX_PATH, nullptr, nullptr) == 0) {
    ZLogMessage(HostIoLog::Warning, u"CHstIOWrapper::addCustomMediaDetailsToHostIO", __LINE__,
                u"WideCharToMultiByte failed or mediaGUID is NULL");
    return;
  }
  // An identifier already known keeps its media id.
  m_customMediaMap.emplace(guid, mediaId);
}
