// Test support, included only by test programs and benchmarks: a core-driver helper that records
// what the plug-in hands to the spooler.
#pragma once

#include <printoem.h>

#include <vector>

namespace outputtest {

// Stands in for the core driver: spool writes are recorded and answered with a result the test
// chooses, the copy count can be read, and the other driver calls report failure.
class CRecordingDriverHelper : public IPrintOemDriverUni {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The count is constant because the object belongs to the test's scope or fixture and must not
  // delete itself on Release.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) override {
    lastPdev = pdevobj;
    if (keepBytes) {
      const BYTE* bytes = static_cast<const BYTE*>(pBuffer);
      // The bytes are copied because the caller fills the same buffer again for its next block.
      blocks.emplace_back(bytes, bytes + cbSize);
    } else {
      // An empty entry keeps blocks and sizes in step while sparing a benchmark the cost of the
      // copy.
      blocks.emplace_back();
    }
    sizes.push_back(cbSize);
    if (pdwResult) *pdwResult = cbSize;
    // The call is recorded even when this is a failure, so a test can see what was tried.
    return result;
  }
  HRESULT STDMETHODCALLTYPE DrvXMoveTo(PDEVOBJ, INT, DWORD, INT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DrvYMoveTo(PDEVOBJ, INT, DWORD, INT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DrvGetStandardVariable(PDEVOBJ, DWORD dwIndex, PVOID pBuffer, DWORD cbSize,
                                                   PDWORD pcbNeeded) override {
    // Only the copy count is answered, and only into a buffer that can hold a DWORD.
    if (dwIndex != SVI_COPIES || cbSize < sizeof(DWORD) || !pBuffer) return E_FAIL;
    *static_cast<DWORD*>(pBuffer) = copies;
    if (pcbNeeded) *pcbNeeded = sizeof(DWORD);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DrvGetGPDData(PDEVOBJ, DWORD, PVOID, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DrvUniTextOut(_SURFOBJ*, _STROBJ*, _FONTOBJ*, _CLIPOBJ*, RECTL*, RECTL*, _BRUSHOBJ*,
                                          _BRUSHOBJ*, POINTL*, MIX) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DrvWriteAbortBuf(PDEVOBJ, PVOID, DWORD, DWORD) override { return E_NOTIMPL; }

  HRESULT result = S_OK;
  bool keepBytes = true;
  DWORD copies = 1;
  PDEVOBJ lastPdev = nullptr;
  std::vector<std::vector<BYTE>> blocks;
  std::vector<DWORD> sizes;
};

}  // namespace outputtest
