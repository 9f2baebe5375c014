// The localized names of features and options: the texts of their string ids in the strings
// library, into buffers of MAX_PATH characters.
#pragma once

#include <windows.h>

#include "uiplugin/model/IZoruSnapShot.h"

class CZoruLocalizedNames {
 public:
  // The snapshot that holds the string ids (may be null: no name is found).
  explicit CZoruLocalizedNames(IZoruSnapShot* snapshot) : m_snapshot(snapshot) {}

  // The feature's name; false (logged, the buffer empty) when it has none.
  bool FeatureName(DWORD featureId, LPWSTR buffer);
  // The option's name, or the option's own display name when it has no localized one.
  void OptionName(DWORD featureId, DWORD optionId, LPWSTR buffer);

 private:
  // The text of the string id; false (logged with the format, the buffer empty) when it fails.
  static bool LocalizedText(DWORD stringId, LPWSTR buffer, LPCWSTR failureFormat);

  IZoruSnapShot* m_snapshot;
};
