// The printer's inputs with the media loaded in them: filled from the product data file and from
// the printer (through CHstIOQuery), cached in the printer's per-user registry key "QXBIDIInfo"
// with the time of the last successful and the last failed printer query, and described in text
// for the UI. Within 5 s of a successful query every new wrapper reuses the cached records; for
// 60 s after a failed one no wrapper asks the printer.
#pragma once

#include <ocellink.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "common/media/MediaInfo.h"

class CPrinterService;

class CHstIOWrapper {
 public:
  static constexpr WCHAR CacheKey[] = u"QXBIDIInfo";
  static constexpr WCHAR CountValue[] = u"MediaInfoCount";
  static constexpr WCHAR RecordValuePrefix[] = u"MediaInfo";
  static constexpr WCHAR SuccessValue[] = u"TimestampSuccess";
  static constexpr WCHAR FailValue[] = u"TimestampFail";
  // SetBidiTimestamp kinds.
  static constexpr DWORD TimestampFail = 0;
  static constexpr DWORD TimestampSuccess = 1;
  static constexpr DWORD TimestampBoth = 2;
  // DWGetMedia units.
  static constexpr DWORD UnitInches = 1;

  // The service is not owned.
  explicit CHstIOWrapper(CPrinterService* printerService);
  virtual ~CHstIOWrapper();
  CHstIOWrapper(const CHstIOWrapper&) = delete;
  CHstIOWrapper& operator=(const CHstIOWrapper&) = delete;

  // Forward to CRegistry; data is a local-heap block the caller frees.
  [[nodiscard]] virtual BOOL GetDataFromRegistry(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, BYTE** data,
                                                 DWORD* size);
  [[nodiscard]] virtual BOOL WriteIntoRegistry(HANDLE hPrinter, int toUserKey, LPCWSTR keyName, LPCWSTR valueName,
                                               const BYTE* data, DWORD size, DWORD type);
  // One entry per input source of the data file, nothing loaded.
  virtual void GetMediasFromZDF();
  // Completes the list entry of the printer's record (matched by input index and kind).
  virtual void FindMediaFromPrinterInZDF(QXDTSTAT_MEDIA_STATUS* record);

  // Once per wrapper: decides whether the printer may be asked, then refreshes the list.
  void InitBidi();
  void RefreshMediaCache();
  void UpdateMediasFromPrinter();
  void UpdateMedia(QXDTSTAT_MEDIA_STATUS* record, _TMediaInfo& entry);
  void SaveMediasToRegistry();
  void LoadMediasFromRegistry();

  // The stored time (kind non-zero "TimestampSuccess", 0 "TimestampFail"); 0 when absent.
  void GetBidiTimestamp(FILETIME* time, DWORD kind);
  // Writes now, or 0 when reset, as "TimestampFail" (kind 0), "TimestampSuccess" (1) or both (2).
  void SetBidiTimestamp(BOOL reset, DWORD kind);

  // 0 and a copy of the first entry of that input source, or ZORU_FAILURE.
  [[nodiscard]] DWORD GetMediaForInputSource(LONG inputSourceOptionId, _TMediaInfo* media);
  // The text about the medium loaded in one input (unit 1 inches, else millimetres) and its
  // protected field; 0 or a failure status.
  [[nodiscard]] DWORD DWGetMedia(DWORD index, DWORD unit, std::u16string& text, DWORD* isProtected);
  // Media the printer reports under this GUID get this media id.
  void addCustomMediaDetailsToHostIO(LPCWSTR mediaGuid, LONG mediaId);

  // Forgets the list and what was learnt about it (bidi is assumed on again), so that the next
  // InitBidi decides afresh; the configuration-change event and the refresh button use it, together
  // with SetBidiTimestamp(TRUE, TimestampBoth) to make that InitBidi ask the printer.
  void ClearMediaState();

  // Read by the features.
  [[nodiscard]] BOOL IsBidiInitialized() const { return m_bBidiInitialized; }
  [[nodiscard]] BOOL IsBidiEnabled() const { return m_bBidiEnabled; }
  // The list came from the printer or from its cached copy.
  [[nodiscard]] BOOL IsUpdated() const { return m_bUpdated; }
  [[nodiscard]] BOOL NeedsCalibration() const { return m_bNeedsCalibration; }
  DWORD MediaCount() const { return m_uiInputCount; }
  const std::vector<_TMediaInfo>& Medias() const { return m_mediaList; }

 private:
  HANDLE PrinterHandle() const;
  // The media id of a record's id text: decimal, or a custom medium's GUID.
  LONG MediaIdOf(const char* mediaIdText) const;
  // The text describing the size of a loaded medium.
  std::u16string SizeText(const _TMediaInfo& entry, DWORD unit) const;

  std::vector<_TMediaInfo> m_mediaList;
  DWORD m_uiInputCount = 0;
  CPrinterService* m_pPrinterService;
  BOOL m_bBidiInitialized = FALSE;
  BOOL m_bBidiEnabled = TRUE;
  BOOL m_bUpdated = FALSE;
  BOOL m_bNeedsCalibration = FALSE;
  std::map<std::string, LONG> m_customMediaMap;
};
