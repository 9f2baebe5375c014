// The job settings as the object device reads them.
#pragma once

#include "commonrenderextn/language/CJobSettingsLanguageJob.h"
#include "commonrenderextn/objdevice/IObjDeviceJob.h"

class CJobSettings;

class CJobSettingsObjDeviceJob : public IObjDeviceJob {
 public:
  // The job settings are borrowed and must outlive this view.
  explicit CJobSettingsObjDeviceJob(CJobSettings& settings) : m_settings(settings), m_language(settings) {}

  ILanguageJob* LanguageJob() override { return &m_language; }
  DWORD GetPageRotationAngle() override;
  bool IsGrayscale() override;
  LONG GetSurfaceResolution() override;

 private:
  CJobSettings& m_settings;
  CJobSettingsLanguageJob m_language;
};
