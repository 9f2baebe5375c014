// The virtual devices of a PDEV and how they connect: the output device (object or PCL3GUI), the
// scaling wrapper of a scaled job around it, and in sleek mode the frame buffer the platform's bands
// are drawn on, which hands each band to the output (through the wrapper when there is one). The
// chain answers which device the drawing hooks draw on and which one receives the bands, attaches
// the output buffer to every device and lets the wrapper go before the device it wraps.
#pragma once

#include <windows.h>

#include <memory>

class CDataDump;
class CDocumentVirtualDevice;
class CFrameBufferVirtualDevice;
class CJobSettings;
class CVirtualDevice;

class CDeviceChain {
 public:
  CDeviceChain();
  ~CDeviceChain();
  CDeviceChain(const CDeviceChain&) = delete;
  CDeviceChain& operator=(const CDeviceChain&) = delete;

  // Whether the job's pages are scaled on their way to the output device.
  static bool NeedsScaling(const CJobSettings& settings);

  // Takes the output device and, for a scaled job, the scaling device already wrapped around it.
  // Outside sleek mode the drawing target is the outermost of them and no band output exists; in
  // sleek mode a frame buffer of the job's bits per pixel becomes the drawing target, and the
  // outermost device gets the whole page as its band and receives the frame buffer's bands.
  void Build(CJobSettings* settings, std::unique_ptr<CDocumentVirtualDevice> output,
             std::unique_ptr<CVirtualDevice> scaling, bool sleekMode);
  // Every device of the chain writes to the buffer.
  void SetDataDump(CDataDump* dump);
  // Lets the devices go, the wrapper before the device it wraps.
  void Reset();

  CDocumentVirtualDevice* Output() const { return m_pOutput.get(); }
  CVirtualDevice* Scaling() const { return m_pScaling.get(); }
  CFrameBufferVirtualDevice* FrameBuffer() const { return m_pFrameBuffer.get(); }
  CVirtualDevice* DrawingTarget() const { return m_pDrawingTarget; }
  // None outside sleek mode.
  CVirtualDevice* BandOutput() const { return m_pBandOutput; }

 private:
  std::unique_ptr<CDocumentVirtualDevice> m_pOutput;
  std::unique_ptr<CFrameBufferVirtualDevice> m_pFrameBuffer;
  std::unique_ptr<CVirtualDevice> m_pScaling;  // wraps the output device of a scaled job
  CVirtualDevice* m_pDrawingTarget;            // one of the devices above
  CVirtualDevice* m_pBandOutput;               // the scaling or output device; none outside sleek mode
};
