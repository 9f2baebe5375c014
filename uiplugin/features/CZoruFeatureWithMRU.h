// A feature with a most-recently-used list of its options (paper size, media type): at most 8
// option ids per user in the registry, deciding which options the UI lists (state 2) and which
// only behind the feature's more-options entry (state 3), and in which order.
#pragma once

#include <windows.h>

#include <list>

#include "uiplugin/features/CZoruFeature.h"

class CZoruFeatureWithMRU : public CZoruFeature {
 public:
  static constexpr size_t MaxEntries = 8;
  static constexpr DWORD StoredBytes = 16;
  // Where the lists are kept: the printer's per-user key, value by feature.
  static constexpr WCHAR KeyName[] = u"QXLocalMedia";
  static constexpr WCHAR PaperSizeValue[] = u"QXMediaSizeHistory";
  static constexpr WCHAR MediaTypeValue[] = u"QXMediaTypeHistory";

  CZoruFeatureWithMRU();
  ~CZoruFeatureWithMRU() override;

  // 1 when the stored value was read into the list (valid options only, at most 8), else 0.
  [[nodiscard]] virtual DWORD RetrieveMRUListFromRegistry(DWORD featureId, LPCWSTR keyName, LPCWSTR valueName,
                                                          std::list<DWORD>& mruList);
  // Writes the list as eight 16-bit entries unless saving is suppressed or it is too long.
  [[nodiscard]] virtual DWORD SaveMRUToRegistry(DWORD featureId, LPCWSTR keyName, LPCWSTR valueName,
                                                const std::list<DWORD>& mruList);
  // The current option first, topped up from the default list, trimmed to 8.
  [[nodiscard]] virtual DWORD CheckMRUSanity(DWORD featureId, std::list<DWORD>& mruList);
  // The list's options listed (state 2) and last in the feature's options, the others hidden.
  [[nodiscard]] virtual DWORD InitializeSnapshotFromMRUList(DWORD featureId, std::list<DWORD>& mruList);
  // Moves an option to the end (atEnd non-zero) or the beginning of the feature's options.
  [[nodiscard]] virtual DWORD MoveOption(DWORD featureId, DWORD optionId, DWORD atEnd);
  // Remembers the feature's first option in the default list unless it is hidden.
  [[nodiscard]] virtual DWORD UpdateDefaultMRU(DWORD featureId);

 protected:
  bool IsSupport(DWORD featureId, DWORD optionId);
  bool IsValid(DWORD featureId, DWORD optionId);
  [[nodiscard]] DWORD OwnerOf(DWORD featureId);
  // The printer handle of the controller's printer service; null (logged) when there is none.
  HANDLE PrinterHandle(LPCWSTR method);

  DWORD m_bSkipMRUSave;
  std::list<DWORD> m_DefaultMRUList;
  std::list<DWORD> m_MRUList;
};
