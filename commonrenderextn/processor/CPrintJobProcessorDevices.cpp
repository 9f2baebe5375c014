// The virtual devices of a PDEV and what the platform is told about them: the output device and
// the scaling wrapper of a scaled job, made here and connected by the device chain, and the
// graphics capabilities and default palette of the DEVINFO.
#include <utility>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/guidevice/CGUIVirtualDevice.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/objdevice/CObjVirtualDevice.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/scaling/CScalingVirtualDevice.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

// The graphics capabilities the platform is told for the drawing target's capability bits.
constexpr std::pair<DWORD, FLONG> kCapsFromDevice[] = {
    {VDCAPS_BEZIERS, GCAPS_BEZIERS},         {VDCAPS_ALTERNATEFILL, GCAPS_ALTERNATEFILL},
    {VDCAPS_WINDINGFILL, GCAPS_WINDINGFILL}, {VDCAPS_COLOR, GCAPS_COLOR_DITHER},
    {VDCAPS_VECTORFONT, GCAPS_VECTORFONT},
};

}  // namespace

// The PDL type decides the class of the output device. Both kinds get a bare pointer to the job
// settings, which the processor owns; m_oDevices is declared after m_pJobConfig, so members are
// destroyed devices first. Keep that order.
std::unique_ptr<CDocumentVirtualDevice> CPrintJobProcessor::NewOutputDevice(DWORD pdlType) {
  if (IsPcl3GuiLanguage(pdlType)) return std::make_unique<CGUIVirtualDevice>(m_pJobConfig.get());
  return std::make_unique<CObjVirtualDevice>(m_pJobConfig.get());
}

std::unique_ptr<CVirtualDevice> CPrintJobProcessor::NewScalingDevice() {
  return std::make_unique<CScalingVirtualDevice>(m_pJobConfig.get());
}

void CPrintJobProcessor::WrapInScalingDevice(CVirtualDevice* scaling, CVirtualDevice* inner) {
  // The cast is unchecked: the device must come from a NewScalingDevice that makes this class, so
  // an override returning another type must override this method too.
  auto* wrapper = static_cast<CScalingVirtualDevice*>(scaling);
  wrapper->SetInnerDevice(inner);
  // Must follow SetInnerDevice, since the flags are taken from the device set there.
  wrapper->CopyInnerDeviceCaps();
}

BOOL CPrintJobProcessor::BInitializeVirtualDevice() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BInitializeVirtualDevice";
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Entering");
  if (!HasSettings(where, __LINE__)) return FALSE;
  const _TOemPdev& record = *Record();
  std::unique_ptr<CDocumentVirtualDevice> output = NewOutputDevice(record.m_ePdlType);
  std::unique_ptr<CVirtualDevice> scaling;
  if (CDeviceChain::NeedsScaling(*m_pJobConfig)) scaling = NewScalingDevice();
  // Wrapping is done while the local pointers still own the devices, because the moves into Build
  // empty them. The wrapper's pointer to the output device stays good, as a move passes on
  // ownership without relocating the object.
  if (scaling) WrapInScalingDevice(scaling.get(), output.get());
  m_oDevices.Build(m_pJobConfig.get(), std::move(output), std::move(scaling), !m_pJobConfig->Mode().IsObject());
  return TRUE;
}

// Needs a drawing target, so BInitializeVirtualDevice has to run first.
BOOL CPrintJobProcessor::BInitDEVINFO(tagDEVINFO* pDevInfo) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BInitDEVINFO";
  if (!m_oDevices.DrawingTarget()) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pVirtualDevice is NULL");
    return FALSE;
  }
  if (!pDevInfo) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pDevInfo is NULL");
    return FALSE;
  }
  // Of the flags already in the DEVINFO only GCAPS_DONTJOURNAL survives; the rest are rebuilt. An
  // incoming GCAPS_COLOR_DITHER, for example, is lost unless the drawing target reports
  // VDCAPS_COLOR.
  FLONG caps =
      GCAPS_HALFTONE | GCAPS_MONO_DITHER | GCAPS_DITHERONREALIZE | (pDevInfo->flGraphicsCaps & GCAPS_DONTJOURNAL);
  caps |= GCAPS_GEOMETRICWIDE | GCAPS_HORIZSTRIKE | GCAPS_VERTSTRIKE | GCAPS_OPAQUERECT;
  const DWORD deviceCaps = m_oDevices.DrawingTarget()->GetCaps();
  for (const auto& [deviceBit, graphicsCap] : kCapsFromDevice) {
    if (deviceCaps & deviceBit) caps |= graphicsCap;
  }
  pDevInfo->flGraphicsCaps = caps;
  pDevInfo->iDitherFormat = BMF_24BPP;
  // The processor owns the palette and the DEVINFO only borrows the handle, so the processor must
  // outlive its use. A repeated call releases the earlier palette.
  m_hDefaultPalette.reset(EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0));
  // Stored before the check, so after a failure the DEVINFO holds a null handle and not a stale
  // one.
  pDevInfo->hpalDefault = m_hDefaultPalette.get();
  if (!m_hDefaultPalette) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Cannot allocate default palette");
    return FALSE;
  }
  return TRUE;
}
