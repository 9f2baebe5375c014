#include "commonrenderextn/objdevice/CJobSettingsObjDeviceJob.h"

#include "commonrenderextn/job/CJobSettings.h"

DWORD CJobSettingsObjDeviceJob::GetPageRotationAngle() { return m_settings.GetPageRotationAngle(); }

bool CJobSettingsObjDeviceJob::IsGrayscale() { return m_settings.IsGrayscale(); }

LONG CJobSettingsObjDeviceJob::GetSurfaceResolution() { return static_cast<LONG>(m_settings.GdiInfo().ulLogPixelsX); }
