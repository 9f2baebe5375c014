// The virtual devices of a PDEV and what the platform is told about them: the output device, the
// scaling wrapper of a scaled job, the frame buffer of raster mode, and the graphics capabilities
// and default palette of the DEVINFO.
#include <algorithm>
#include <utility>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/guidevice/CGUIVirtualDevice.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/objdevice/CObjVirtualDevice.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/scaling/CScalingVirtualDevice.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr BYTE kBandFormat1Bit = 1;
constexpr BYTE kBandFormat24Bit = 128;
constexpr WORD kUnscaled = 100;

// The graphics capabilities the platform is told for the drawing target's capability bits.
constexpr std::pair<DWORD, FLONG> kCapsFromDevice[] = {
    {VDCAPS_BEZIERS, GCAPS_BEZIERS},         {VDCAPS_ALTERNATEFILL, GCAPS_ALTERNATEFILL},
    {VDCAPS_WINDINGFILL, GCAPS_WINDINGFILL}, {VDCAPS_COLOR, GCAPS_COLOR_DITHER},
    {VDCAPS_VECTORFONT, GCAPS_VECTORFONT},
};

}  // namespace

std::unique_ptr<CDocumentVirtualDevice> CPrintJobProcessor::NewOutputDevice(DWORD pdlType) {
  if (IsPcl3GuiLanguage(pdlType)) return std::make_unique<CGUIVirtualDevice>(m_pJobConfig.get());
  return std::make_unique<CObjVirtualDevice>(m_pJobConfig.get());
}

std::unique_ptr<CVirtualDevice> CPrintJobProcessor::NewScalingDevice() {
  return std::make_unique<CScalingVirtualDevice>(m_pJobConfig.get());
}

void CPrintJobProcessor::WrapInScalingDevice(CVirtualDevice* scaling, CVirtualDevice* inner) {
  auto* wrapper = static_cast<CScalingVirtualDevice*>(scaling);
  wrapper->SetInnerDevice(inner);
  wrapper->CopyInnerDeviceCaps();
}

BOOL CPrintJobProcessor::BInitializeVirtualDevice() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BInitializeVirtualDevice";
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Entering");
  if (!HasSettings(where, __LINE__)) return FALSE;
  const _TOemPdev& record = *Record();
  m_pObjVirtualDevice = NewOutputDevice(record.m_ePdlType);
  const LONG factor = m_pJobConfig->Resolution().lDivisor;
  if (factor > 1 || m_pJobConfig->ResolutionRatio() != kUnscaled) m_pScalingDevice = NewScalingDevice();
  if (m_pScalingDevice) WrapInScalingDevice(m_pScalingDevice.get(), m_pObjVirtualDevice.get());
  CVirtualDevice* output = m_pScalingDevice ? m_pScalingDevice.get() : m_pObjVirtualDevice.get();
  if (m_pJobConfig->Mode().IsObject()) {
    m_pFrameBufferDevice.reset();
    m_pBandOutputDevice = nullptr;
    m_pDrawingTarget = output;
    return TRUE;
  }
  const BYTE format = m_pJobConfig->GdiInfo().cBitsPixel == 1 ? kBandFormat1Bit : kBandFormat24Bit;
  m_pFrameBufferDevice = std::make_unique<CFrameBufferVirtualDevice>(m_pJobConfig.get(), format);
  LONG width = 0;
  LONG height = 0;
  m_pJobConfig->GetPageExtent(&width, &height);
  RECTL page = {0, 0, width, height};
  if (page.right < 0) std::swap(page.left, page.right);
  if (page.bottom < 0) std::swap(page.top, page.bottom);
  if (m_pObjVirtualDevice) m_pObjVirtualDevice->SetBandRect(page);
  if (m_pScalingDevice && factor > 0) {
    m_pScalingDevice->SetBandRect({page.left / factor, page.top / factor, page.right / factor, page.bottom / factor});
  } else if (m_pScalingDevice) {
    m_pScalingDevice->SetBandRect(page);
  }
  m_pBandOutputDevice = output;
  m_pDrawingTarget = m_pFrameBufferDevice.get();
  return TRUE;
}

BOOL CPrintJobProcessor::BInitDEVINFO(tagDEVINFO* pDevInfo) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::BInitDEVINFO";
  if (!m_pDrawingTarget) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pVirtualDevice is NULL");
    return FALSE;
  }
  if (!pDevInfo) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pDevInfo is NULL");
    return FALSE;
  }
  FLONG caps =
      GCAPS_HALFTONE | GCAPS_MONO_DITHER | GCAPS_DITHERONREALIZE | (pDevInfo->flGraphicsCaps & GCAPS_DONTJOURNAL);
  caps |= GCAPS_GEOMETRICWIDE | GCAPS_HORIZSTRIKE | GCAPS_VERTSTRIKE | GCAPS_OPAQUERECT;
  const DWORD deviceCaps = m_pDrawingTarget->GetCaps();
  for (const auto& [deviceBit, graphicsCap] : kCapsFromDevice) {
    if (deviceCaps & deviceBit) caps |= graphicsCap;
  }
  pDevInfo->flGraphicsCaps = caps;
  pDevInfo->iDitherFormat = BMF_24BPP;
  m_hDefaultPalette.reset(EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0));
  pDevInfo->hpalDefault = m_hDefaultPalette.get();
  if (!m_hDefaultPalette) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Cannot allocate default palette");
    return FALSE;
  }
  return TRUE;
}
