#include "commonrenderextn/objdevice/CJobSettingsObjDeviceJob.h"

#include "commonrenderextn/job/CJobSettings.h"

DWORD CJobSettingsObjDeviceJob::GetPageRotationAngle() { return m_settings.GetPageRotationAngle(); }

bool CJobSettingsObjDeviceJob::IsGrayscale() { return m_settings.IsGrayscale(); }

LONG CJobSettingsObjDeviceJob::GetSurfaceResolution() {
  const LONG logical = static_cast<LONG>(m_settings.GdiInfo().ulLogPixelsX);
  const _TResolution& resolution = m_settings.Resolution();
  // A page enlarged or reduced (by a percentage, or fitted onto another paper) is drawn at a logical
  // resolution that carries its factor, while a surface pixel stays the divisor's device pixels: on
  // the paper the surface has the input resolution divided down. The logical one would reduce the
  // pictures' pixels by the factor once more.
  if (resolution.lOutputResolution == logical && resolution.lInputResolution > 0 && resolution.lDivisor > 0) {
    return resolution.lInputResolution / resolution.lDivisor;
  }
  return logical;
}
