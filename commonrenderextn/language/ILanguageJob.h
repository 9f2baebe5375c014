// What the printer-language writers ask of the job: page geometry, rotation, resolution, the
// integer scale factor, the page offset, the page tests of the RMBP mode, the job's mode and the
// few settings of the job the writers use. The product hands them the job settings through CJobSettingsLanguageJob;
// tests describe a job directly.
#pragma once

#include <windows.h>

class JobMode;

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
  // How the job prints, decided when the PDEV was set up; null when the job has no settings record,
  // and the settings below are then 0 or false.
  virtual const JobMode* Mode() = 0;
  // The filter quality of the raster writers: 0, 100 or another value.
  virtual DWORD GetFilterQuality() = 0;
  // The raster compression mode: the method in the low nibble, the filter bit above.
  virtual DWORD GetRasterCompression() = 0;
  // Pages started so far in the job.
  virtual DWORD GetPageCount() = 0;
  // Bands of the current page; 0 when the page is not banded.
  virtual DWORD GetPageBandCount() = 0;
  // Dots per inch the job renders at; 0 when unknown.
  virtual DWORD GetDeviceResolution() = 0;
  // The RMBP mode: pages follow one another on the roll without margins between them.
  virtual bool IsRemoveMarginMode() = 0;
  // The input source's margins are cut from the raster.
  virtual bool HasInputSourceMargins() = 0;
  virtual bool HasCutter() = 0;
  virtual bool IsMirrored() = 0;
  // The page language makes the copies by replaying the page.
  virtual bool CopiesByPageLanguage() = 0;
  virtual bool IsCollated() = 0;
  // The next page starts the roll again: set at the last page of a copy in the RMBP mode.
  virtual void SetFirstPagePending() = 0;
};
