#include "commonrenderextn/device/CVirtualDevice.h"

#include "commonrenderextn/output/CDataDump.h"

CVirtualDevice::CVirtualDevice()
    : m_rclBand{},
      m_pDataDump(nullptr),
      m_pPoints(new POINTL[kPointBufferCapacity + 1]()),
      m_pRasterCache(nullptr),
      m_dwCaps(0),
      m_lPointCapacity(kPointBufferCapacity) {}

CVirtualDevice::~CVirtualDevice() = default;

void CVirtualDevice::SetDataDump(CDataDump* dump) { m_pDataDump = dump; }

void CVirtualDevice::SetBandRect(const RECTL& rect) { m_rclBand = rect; }

DWORD CVirtualDevice::WriteBytes(const void* bytes, DWORD count) {
  if (!m_pDataDump || !bytes || count == 0) return 0;
  return m_pDataDump->Write(bytes, count);
}
