// What the object device asks of its job beyond what the language writers read: the page rotation
// as an angle, grey output and the resolution of the platform's drawing surface. The product reads
// them from the job settings (CJobSettingsObjDeviceJob); tests describe a job directly.
#pragma once

#include <windows.h>

class ILanguageJob;

class IObjDeviceJob {
 public:
  virtual ~IObjDeviceJob() = default;

  // The view the language writer reads; never null.
  virtual ILanguageJob* LanguageJob() = 0;
  // 0, 90, 180 or 270.
  virtual DWORD GetPageRotationAngle() = 0;
  virtual bool IsGrayscale() = 0;
  // Dots per inch of the platform's surface; 0 when unknown.
  virtual LONG GetSurfaceResolution() = 0;
};
