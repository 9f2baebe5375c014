/*
 * Wires up to three devices so that the hooks have one drawing target and, in sleek mode, one
 * receiver for the bands. Build takes ownership of the devices and picks the outermost, which is
 * the wrapper when there is one. The two raw pointers only refer to devices the chain owns, so
 * they are set again whenever those change. SetDataDump reaches just the devices present at the
 * call, so it has to follow Build.
 */
#include "commonrenderextn/processor/CDeviceChain.h"

#include <utility>

#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"
#include "commonrenderextn/job/CJobSettings.h"

namespace {

constexpr BYTE kBandFormat1Bit = 1;
constexpr BYTE kBandFormat24Bit = 128;
constexpr WORD kUnscaled = 100;

}  // namespace

CDeviceChain::CDeviceChain() : m_pDrawingTarget(nullptr), m_pBandOutput(nullptr) {}

CDeviceChain::~CDeviceChain() { Reset(); }

bool CDeviceChain::NeedsScaling(const CJobSettings& settings) {
  return settings.Resolution().lDivisor > 1 || settings.ResolutionRatio() != kUnscaled;
}

void CDeviceChain::Reset() {
  m_pDrawingTarget = nullptr;
  m_pBandOutput = nullptr;
  m_pScaling.reset();
  m_pOutput.reset();
  m_pFrameBuffer.reset();
}

void CDeviceChain::Build(CJobSettings* settings, std::unique_ptr<CDocumentVirtualDevice> output,
                         std::unique_ptr<CVirtualDevice> scaling, bool sleekMode) {
  // The old wrapper goes first, because the next assignment deletes the output device it wraps.
  m_pScaling.reset();
  m_pOutput = std::move(output);
  m_pScaling = std::move(scaling);
  CVirtualDevice* outermost = m_pScaling ? m_pScaling.get() : m_pOutput.get();
  if (!sleekMode) {
    m_pFrameBuffer.reset();
    m_pBandOutput = nullptr;
    m_pDrawingTarget = outermost;
    return;
  }
  const BYTE format = settings->GdiInfo().cBitsPixel == 1 ? kBandFormat1Bit : kBandFormat24Bit;
  m_pFrameBuffer = std::make_unique<CFrameBufferVirtualDevice>(settings, format);
  LONG width = 0;
  LONG height = 0;
  settings->GetPageExtent(&width, &height);
  RECTL page = {0, 0, width, height};
  // A negative extent becomes an ordered rectangle: a width of -600 gives left -600 and right 0.
  if (page.right < 0) std::swap(page.left, page.right);
  if (page.bottom < 0) std::swap(page.top, page.bottom);
  if (m_pOutput) m_pOutput->SetBandRect(page);
  const LONG factor = settings->Resolution().lDivisor;
  if (m_pScaling && factor > 0) {
    // With a divisor of 2, a page 4800 wide gives the wrapper a band 2400 wide, while the output
    // device keeps 4800.
    m_pScaling->SetBandRect({page.left / factor, page.top / factor, page.right / factor, page.bottom / factor});
  } else if (m_pScaling) {
    m_pScaling->SetBandRect(page);
  }
  m_pBandOutput = outermost;
  m_pDrawingTarget = m_pFrameBuffer.get();
}

void CDeviceChain::SetDataDump(CDataDump* dump) {
  if (m_pOutput) m_pOutput->SetDataDump(dump);
  if (m_pFrameBuffer) m_pFrameBuffer->SetDataDump(dump);
  if (m_pScaling) m_pScaling->SetDataDump(dump);
}
