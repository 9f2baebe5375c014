// The rendering plug-in's callback object: the core driver's rendering plug-in interface. It hands
// the hooked driver entry points to the core driver, makes and deletes the job processor of each
// PDEV, answers the questions of PDEV adjustment and band size, chooses between object (vector) and
// raster printing, and passes the core driver's own printer output to the spooler. All per-job
// state lives in the job processor, none here.
#pragma once

#include <printoem.h>
#include <windows.h>

// Methods lean on call order: until PublishDriverInterface has delivered a helper, EnablePDEV and
// GetPDEVAdjustment answer E_FAIL. EnablePDEV hands its job processor out through pDevOem, the
// core driver stores it in the PDEV's pdevOEM, and later calls find the job there.
class IQXGL2RenderCB : public IPrintOemUni3 {
 public:
  // The surface hook flags of object printing: the drawing calls the plug-in takes on its surface.
  static constexpr DWORD ObjectModeHooks = 0x3A5EB;
  // GetInfo answers this for mode 2. EnableDriver accepts the same number as driver version and
  // refuses 0x20000.
  static constexpr DWORD InterfaceVersion = 0x10000;
  static constexpr DWORD Signature = 0x51585549;  // "QXUI", as the private devmode block
  static constexpr DWORD Version = 1;

  IQXGL2RenderCB();
  virtual ~IQXGL2RenderCB();
  // A copy would share m_pOEMHelp without a reference of its own, so the helper would be released
  // twice.
  IQXGL2RenderCB(const IQXGL2RenderCB&) = delete;
  IQXGL2RenderCB& operator=(const IQXGL2RenderCB&) = delete;

  // The three plug-in interface versions and IUnknown all get the same pointer, each with a new
  // reference. Other ids set *ppv to null; a null ppv gives E_INVALIDARG and last error
  // ERROR_INVALID_DATA.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // Modes 1, 2 and 3 answer signature, interface version and version, each 4 bytes. A wrong cbSize
  // fails but still reports 4 in pcbNeeded; an unknown mode leaves pcbNeeded alone.
  HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  // OEMDM_SIZE reports PRIVATEDM_SIZE in cbBufSize. OEMDM_DEFAULT into a shorter buffer fails and
  // leaves the buffer untouched.
  HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  HRESULT STDMETHODCALLTYPE EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) override;
  // Gives the helper reference back; a later PublishDriverInterface can supply one again.
  HRESULT STDMETHODCALLTYPE DisableDriver() override;
  HRESULT STDMETHODCALLTYPE EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns, HSURF* phsurfPatterns,
                                       ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo,
                                       DRVENABLEDATA* pded, PDEVOEM* pDevOem) override;
  HRESULT STDMETHODCALLTYPE DisablePDEV(PDEVOBJ pdevobj) override;
  // Carries the job's state from the old processor to the new one. The old PDEV keeps its
  // processor, so it still needs its own DisablePDEV.
  HRESULT STDMETHODCALLTYPE ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) override;
  HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) override;
  // The comparison is exact and case-sensitive: "SetBandSize" gives S_OK, "setbandsize" S_FALSE. A
  // null name also gives S_FALSE.
  HRESULT STDMETHODCALLTYPE GetImplementedMethod(PSTR pMethodName) override;
  // Object printing writes ObjectModeHooks to pBuffer and returns S_OK. Raster printing writes 0
  // and returns E_FAIL, which leaves the drawing to the core driver.
  HRESULT STDMETHODCALLTYPE DriverDMS(PVOID pDevObj, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  // The interface's methods are pure virtual, so even those the plug-in does not use need an
  // override, or the class could not be created. This one answers E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount, PDWORD pdwParams,
                                            INT* piResult) override;
  HRESULT STDMETHODCALLTYPE ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap,
                                            struct tagBITMAPINFOHEADER* pBitmapInfoHeader, PBYTE pColorTable,
                                            DWORD dwCallbackID, PIPPARAMS pIPParams, PBYTE* ppbResult) override;
  HRESULT STDMETHODCALLTYPE FilterGraphics(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen) override;
  HRESULT STDMETHODCALLTYPE Compression(PDEVOBJ pdevobj, PBYTE pInBuf, PBYTE pOutBuf, DWORD dwInLen, DWORD dwOutLen,
                                        INT* piResult) override;
  HRESULT STDMETHODCALLTYPE HalftonePattern(PDEVOBJ pdevobj, PBYTE pHTPattern, DWORD dwHTPatternX, DWORD dwHTPatternY,
                                            DWORD dwHTNumPatterns, DWORD dwCallbackID, PBYTE pResource,
                                            DWORD dwResourceSize) override;
  HRESULT STDMETHODCALLTYPE MemoryUsage(PDEVOBJ pdevobj, POEMMEMORYUSAGE pMemoryUsage) override;
  HRESULT STDMETHODCALLTYPE TTYGetInfo(PDEVOBJ pdevobj, DWORD dwInfoIndex, PVOID pOutputBuf, DWORD dwSize,
                                       DWORD* pcbcNeeded) override;
  HRESULT STDMETHODCALLTYPE DownloadFontHeader(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) override;
  HRESULT STDMETHODCALLTYPE DownloadCharGlyph(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, HGLYPH hGlyph, PDWORD pdwWidth,
                                              DWORD* pdwResult) override;
  HRESULT STDMETHODCALLTYPE TTDownloadMethod(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) override;
  HRESULT STDMETHODCALLTYPE OutputCharStr(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD dwType, DWORD dwCount,
                                          PVOID pGlyph) override;
  HRESULT STDMETHODCALLTYPE SendFontCmd(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, PFINVOCATION pFInv) override;
  HRESULT STDMETHODCALLTYPE TextOutAsBitmap(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                                            RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                                            MIX mix) override;
  // A null buffer or null pdevobj is answered S_OK with nothing written, and *pcbWritten keeps its
  // old value.
  HRESULT STDMETHODCALLTYPE WritePrinter(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) override;
  HRESULT STDMETHODCALLTYPE DownloadPattern(PDEVOBJ pdevobj, SURFOBJ* psoPattern, LONG lPatternID) override;
  HRESULT STDMETHODCALLTYPE GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwPDEVAdjustType, PVOID pBuf, DWORD cbBuffer,
                                              BOOL* pbAdjustmentDone) override;
  // Refusals, such as a null PDEV or a page width of zero bytes, are answered E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE SetBandSize(PDEVOBJ pdevobj, DWORD dwFormat, DWORD dwPageWidthBytes, DWORD dwPageHeight,
                                        DWORD dwMaxHeight, PDWORD pdwBandHeight) override;

  // Lends the pointer without adding a reference, so it must not be released by the caller or kept
  // beyond this object's own hold on it.
  IPrintOemDriverUni* DriverHelper() const { return m_pOEMHelp; }

 private:
  void ReleaseHelper();

  IPrintOemDriverUni* m_pOEMHelp;  // owned reference, from PublishDriverInterface
  LONG volatile m_cRef;
};
