/*
 * Fills the unavailable pop-up through the shared helper, with the cutter's own numbers.
 */
#include "uiplugin/pagelayout/CZoruCutter.h"

#include "uiplugin/pagelayout/FeatureUnavailableTexts.h"

DWORD CZoruCutter::GetCustomConflictList(DWORD, ZoruConflictList*, DWORD* dialogId, LPWSTR containerName) {
  return FillFeatureUnavailableTexts(*this, 2, 4474, dialogId, containerName);
}
