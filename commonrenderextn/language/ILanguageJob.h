// What the printer-language writers ask of the job: page geometry, rotation, resolution, the
// integer scale factor, the page offset, the page tests of the RMBP mode and the private PDEV
// record. The product hands them the job settings through CJobSettingsLanguageJob; tests describe
// a job directly.
#pragma once

#include <windows.h>

struct _TOemPdev;

class ILanguageJob {
 public:
  virtual ~ILanguageJob() = default;

  // Device pixels.
  virtual void GetPageExtent(LONG* width, LONG* height) = 0;
  virtual void GetPrintableExtent(LONG* width, LONG* height) = 0;
  virtual void GetMarginsInDeviceUnits(LONG* left, LONG* right, LONG* top, LONG* bottom) = 0;
  // 0, 3 (turned by 90 degrees), 4 or 6.
  virtual DWORD GetPageRotation() = 0;
  // Dots per inch of the device coordinates; 0 when unknown.
  virtual LONG GetResolution() = 0;
  // The factor by which the platform's surface is enlarged to device pixels; 1 when none.
  virtual LONG GetScaleFactor() = 0;
  // The page's offset on the paper in device pixels; false when the job has no page offset.
  virtual bool GetPageOffset(POINTL* offset) = 0;
  virtual bool isNotFirstPageWithRMBPEnabled() = 0;
  virtual bool isLastPageInCopiesWithRMBPEnabled() = 0;
  virtual bool isRAWModeSpoolingEnabled() = 0;
  // Null when the record does not exist.
  virtual _TOemPdev* OemPdev() = 0;
};
