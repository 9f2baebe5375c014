// The cutter (class 4254): the texts of the pop-up that tells that it is unavailable.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CZoruCutter : public CZoruFeature {
 public:
  [[nodiscard]] DWORD GetCustomConflictList(DWORD featureId, ZoruConflictList* conflicts, DWORD* dialogId,
                                            LPWSTR containerName) override;
};
