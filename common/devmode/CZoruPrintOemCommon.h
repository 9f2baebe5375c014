// The plug-ins' side of the core driver's DevMode protocol for the private devmode block: its size,
// its default, and the conversion or merge of an input devmode into an output devmode. The UI and
// the rendering plug-in each build one for a call.
#pragma once

#include <windows.h>
#include <printoem.h>

#include "common/devmode/TPrivateDm.h"

class CZoruPrintOemCommon {
 public:
  CZoruPrintOemCommon() = default;
  virtual ~CZoruPrintOemCommon() = default;
  CZoruPrintOemCommon(const CZoruPrintOemCommon&) = delete;
  CZoruPrintOemCommon& operator=(const CZoruPrintOemCommon&) = delete;

  // OEMDM_SIZE, OEMDM_DEFAULT, OEMDM_CONVERT or OEMDM_MERGE on the request's blocks: S_OK or E_FAIL.
  [[nodiscard]] virtual HRESULT DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam);

  // Fills the output block with the product's default block from the printer's data file (the
  // United States' one for geo id 244), then stamps size, signature and version; 0 (also for a
  // file without a default block), or ZORU_FAILURE for a bad request or a file that cannot be read.
  [[nodiscard]] DWORD DWReportDefaultDevmode(POEMDMPARAM pOemDMParam);

  // Size, signature and checksum of a block that may be copied as it stands. The version is left
  // to the reader, which carries blocks of older drivers over.
  static bool IsBlockIntact(const _TPrivateDm* ptPrivateDm);

 private:
  [[nodiscard]] HRESULT ConvertOrMerge(POEMDMPARAM pOemDMParam);
  // Paper size, application path and user name of the call, into the copied block.
  void RecordCaller(const OEMDMPARAM& oemDMParam, _TPrivateDm* ptPrivateDm);
  void MergePublicFields(HANDLE hPrinter, const DEVMODEW& publicIn, DEVMODEW& publicOut);
};
