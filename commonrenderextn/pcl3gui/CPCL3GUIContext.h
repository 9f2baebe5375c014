// The writer of a PCL3GUI page raster: unit of measure, raster width, the configure-raster-data
// block, vertical moves and 24-bit rows (red first) compressed by the compression pipeline with
// method 10 or 12, optionally replicated across by an integer factor. Rows start with the page's
// left offset, sent as white.
#pragma once

#include <windows.h>

#include <memory>

#include "engine/raster/CCompressionManager.h"

class ILanguageJob;

class CPCL3GUIContext {
 public:
  static constexpr LONG kLargestVerticalStep = 10000;
  static constexpr DWORD kFallbackMode = 0x0A;

  CPCL3GUIContext() = default;
  CPCL3GUIContext(const CPCL3GUIContext&) = delete;
  CPCL3GUIContext& operator=(const CPCL3GUIContext&) = delete;
  virtual ~CPCL3GUIContext();

  virtual void WriteCommand(const void* bytes, DWORD length) = 0;

  [[nodiscard]] BOOL Init(ILanguageJob* job);
  void StartPage(ILanguageJob* job);
  // The extent in pixels of the rows that follow (x, or y when the page is turned).
  void SetRowExtent(LONG x, LONG y);
  // Room for one replicated row of the current row length; FALSE when it cannot be allocated.
  [[nodiscard]] BOOL EnsureReplicationBuffer();
  void StartRaster();
  // FALSE (logged) when the compression pipeline cannot be set up: rows cannot be sent.
  [[nodiscard]] BOOL InitCompression();
  // One row of DataLength() bytes; FALSE when the row could not be compressed.
  [[nodiscard]] BOOL SendRow(const BYTE* row);
  void Flush();
  void MoveDown(LONG distance);
  void SendConfigureRasterData();
  void ReleaseCompression();

  // The method the rows are compressed with: the job's when it names 10 or 12, else method 10.
  DWORD EffectiveMode() const;
  LONG DataLength() const { return m_lDataLength; }
  LONG RowLength() const { return m_lRowLength; }
  void SetRowLengths(LONG dataLength, LONG rowLength);
  LONG LeftOffset() const { return m_lLeftOffset; }
  LONG TopOffset() const { return m_lTopOffset; }
  LONG Factor() const { return m_lFactor; }
  LONG FactorApplied() const { return m_lFactorApplied; }
  WORD Resolution() const { return m_wResolution; }
  LONG RasterWidth() const { return m_lRasterWidth; }
  DWORD CompressionMode() const { return m_dwMode; }
  LONG Strength() const { return m_lStrength; }
  DWORD Rotation() const { return m_dwRotation; }
  CCompressionManager& CompressionManager() { return m_CompressionManager; }

 private:
  void WriteCompressedRows();
  void Escape(const char* format, ...);

  DWORD m_dwMode = 0;
  BOOL m_bInitialised = FALSE;
  WORD m_wResolution = 300;
  LONG m_lFactor = 1;
  LONG m_lFactorApplied = 1;
  CCompressionManager m_CompressionManager;
  BOOL m_bCompressionReady = FALSE;
  std::unique_ptr<BYTE[]> m_pReplication;
  size_t m_cbReplication = 0;
  LONG m_lDataLength = 0;
  LONG m_lRowLength = 0;
  DWORD m_dwRotation = 0;
  LONG m_lLeftOffset = 0;
  LONG m_lTopOffset = 0;
  BOOL m_bRasterStarted = FALSE;
  LONG m_lRasterWidth = 0;
  LONG m_lStrength = 0;
  BOOL m_bMargins = FALSE;
  LONG m_alMargins[4] = {};
  BOOL m_bRemoveMargins = FALSE;
  DWORD m_dwPageCount = 0;
};
