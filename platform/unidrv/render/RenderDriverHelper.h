// The helper object the core driver publishes to its rendering plug-in (IPrintOemDriverUni): page
// data to the spooler job in call order, the standard variables (the copy count) and the core
// driver's own settings of the PDEV's devmode.
#pragma once

#include <windows.h>
#include <printoem.h>

#include "GpdDescription.h"

namespace unidrv {

class RenderDriverHelper : public IPrintOemDriverUni {
 public:
  // The description is the core driver's; it outlives the helper.
  explicit RenderDriverHelper(const GpdDescription& description);
  virtual ~RenderDriverHelper() = default;
  RenderDriverHelper(const RenderDriverHelper&) = delete;
  RenderDriverHelper& operator=(const RenderDriverHelper&) = delete;

  // The core driver owns the helper: references are counted, never below the owner's one.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // The option keyword of one of the core driver's features in the PDEV's devmode.
  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                PDWORD pcbNeeded, PDWORD pdwOptionsReturned) override;
  HRESULT STDMETHODCALLTYPE DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) override;
  HRESULT STDMETHODCALLTYPE DrvXMoveTo(PDEVOBJ pdevobj, INT x, DWORD dwFlags, INT* piResult) override;
  HRESULT STDMETHODCALLTYPE DrvYMoveTo(PDEVOBJ pdevobj, INT y, DWORD dwFlags, INT* piResult) override;
  HRESULT STDMETHODCALLTYPE DrvGetStandardVariable(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize,
                                                   PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE DrvGetGPDData(PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData, PVOID pBuffer, DWORD cbSize,
                                          PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE DrvUniTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                                          RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque,
                                          POINTL* pptlBrushOrg, MIX mix) override;
  HRESULT STDMETHODCALLTYPE DrvWriteAbortBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD dwWait) override;

 private:
  const GpdDescription& m_description;
  LONG volatile m_cRef = 1;
};

}  // namespace unidrv
