// The output device of PCL3GUI jobs. It takes rasters only: every raster it is sent becomes rows of
// the page's one PCL3GUI raster block, which opens with the page's first band and closes after
// its last; every vector operation is refused or ignored. Rows reach it as 24-bit RGB (red first
// in memory) and are never cached.
#pragma once

#include <windows.h>

#include <memory>

#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/pcl3gui/CGUIMetaLang.h"

class CJobSettings;
class CJobSettingsLanguageJob;
class ILanguageJob;
struct _TRowReader;

class CGUIVirtualDevice : public CDocumentVirtualDevice {
 public:
  // Null job settings make a device that starts no page.
  explicit CGUIVirtualDevice(CJobSettings* jobSettings);
  // A device on a job described through the writers' view of it (borrowed; null: no job).
  explicit CGUIVirtualDevice(ILanguageJob* job);
  ~CGUIVirtualDevice() override;

  void SetDataDump(CDataDump* dump) override;
  void SetBandRect(const RECTL& rect) override;

  // Only rasters are taken; every other drawing call is refused by the base device.
  LONG StartRaster(_TRasterDescription* raster) override;
  LONG SetRasterSource(_TBitmapObjects* source, _TBitmapObjects* mask, _TRasterDescription* raster) override;
  LONG EndRaster() override;
  void SendRasterRect(_TRasterPart* part) override;

  void SendNullData2Device() override;
  void ReleaseDataDump() override;
  [[nodiscard]] BOOL StartPage(DWORD pageNumber) override;
  [[nodiscard]] BOOL EndPage(DWORD copies, BOOL removeMarginBetweenPages, BOOL printArea) override;

  // 32768 zero bytes wake the printer's input before the first page.
  static constexpr DWORD kNullDataBlocks = 4096;

  [[nodiscard]] BOOL IsRasterBlockClosed() const { return m_bRasterBlockClosed; }
  LONG GetBandCounter() const { return m_lBandCounter; }
  LONG GetRowsSent() const { return m_lRowsSent; }
  CGUIMetaLang& Writer() { return m_GUIMetaLang; }
  CJobSettings* GetJobSettings() const { return m_pJobSettings; }

 private:
  void OpenRasterBlock();
  void CloseRasterBlock();
  void SendRows(_TRowReader* reader);
  // Rows inside the margins; the first band of a page also drops the top margin's rows.
  void SendTrimmedRows(_TRowReader* reader, const RECTL& margins, bool firstBand);
  // The end of a band: the page's last band closes the raster block.
  void CountBand();
  // FALSE (logged) when a row holds fewer bytes than the writer reads from it.
  [[nodiscard]] BOOL RowFits(const _TRowReader& reader, LONG offsetBytes);

  BYTE m_bRasterBlockClosed = 1;  // no raster block of the page is open
  LONG m_lBandCounter = 1;
  CGUIMetaLang m_GUIMetaLang;
  CJobSettings* m_pJobSettings = nullptr;
  std::unique_ptr<CJobSettingsLanguageJob> m_pOwnedJob;
  ILanguageJob* m_pJob = nullptr;
  _TRasterDescription* m_pRaster = nullptr;
  LONG m_lRowsSent = 0;
  BOOL m_bPageFailed = FALSE;  // rows of the page could not be sent
};
