/*
 * Reads a string into a fixed MAX_PATH buffer and returns a copy, cut to 259 units at most.
 */
#include "uiplugin/pagelayout/LocalizedText.h"

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/features/CZoruFeature.h"

std::u16string LocalizedText(CZoruFeature& feature, DWORD stringId) {
  WCHAR text[MAX_PATH] = {};
  DWORD chars = MAX_PATH;
  if (feature.ReadString(stringId, text, &chars) != ZORU_SUCCESS) return {};
  text[MAX_PATH - 1] = u'\0';
  return text;
}
