// The PrintSchema conversions of the two page-layout classes run only in their own layout mode
// (4271: 1 with margins, 2 borderless), so that exactly one of the two descriptions reaches the
// PrintTicket.
#pragma once

#include <windows.h>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

// The conversion when the layout mode is the class's, else the status of the mode read; a
// VOZException answers its code, any other exception E_FAIL.
template <typename Convert>
[[nodiscard]] DWORD ConvertInLayoutMode(CZoruConfigWorker& worker, DWORD mode, LPCWSTR method, Convert&& convert) {
  return CaughtAsVoz(method, __LINE__, LogLevel::Exception, u"VOZException caught", u"General exception caught",
                     static_cast<DWORD>(E_FAIL), [&]() -> DWORD {
                       DWORD current = 0;
                       const DWORD read = worker.GetCurrentSelectedOption(layout::FeatureLayoutMode, &current, nullptr);
                       if (read != ZORU_SUCCESS || current != mode) return read;
                       return convert();
                     });
}
