/*
 * Serves the rendering plug-in's calls back into the core driver. Each working call first turns
 * the PDEV record it is given into its RenderDevice, then reads that device's devmode or copy
 * count, or writes through it. The helper keeps no page or job state between calls. Both getters
 * report the size they need before checking the buffer, so a caller can ask with a null buffer
 * first.
 */
#include "RenderDriverHelper.h"

#include <cstring>

#include "CoreDevmodePart.h"
#include "RenderDevice.h"

namespace unidrv {

RenderDriverHelper::RenderDriverHelper(const GpdDescription& description) : m_description(description) {}

HRESULT RenderDriverHelper::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintOemDriverUni)) return E_NOINTERFACE;
  *ppv = static_cast<IPrintOemDriverUni*>(this);
  AddRef();
  return S_OK;
}

ULONG RenderDriverHelper::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG RenderDriverHelper::Release() {
  // RenderHost holds the helper in a unique_ptr, so the count stops at one and nothing is deleted
  // here.
  if (m_cRef <= 1) return 1;
  return static_cast<ULONG>(InterlockedDecrement(&m_cRef));
}

HRESULT RenderDriverHelper::DrvGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                PDWORD pcbNeeded, PDWORD pdwOptionsReturned) {
  RenderDevice* device = RenderDevice::FromDevObj(pdriverobj);
  if (device == nullptr || Feature == nullptr || pcbNeeded == nullptr) return E_INVALIDARG;
  const size_t index = m_description.IndexOf(Feature);
  const CoreDevmodePart* part = CorePartOf(const_cast<DEVMODEW*>(device->Devmode()), device->DevmodeBytes());
  // The feature's place in the description also indexes the devmode's options, so it must lie
  // below the part's own count: with 12 stored, index 12 is refused.
  if (index == GpdDescription::npos || part == nullptr || index >= part->featureCount) return E_INVALIDARG;
  const std::vector<std::string>& options = m_description.Features()[index].options;
  if (part->options[index] >= options.size()) return E_FAIL;
  const std::string& option = options[part->options[index]];
  *pcbNeeded = static_cast<DWORD>(option.size() + 1);
  // The size includes the terminating null: "A4" needs 3 bytes.
  if (pOutput == nullptr || cbSize < *pcbNeeded) return E_OUTOFMEMORY;
  std::memcpy(pOutput, option.c_str(), option.size() + 1);
  if (pdwOptionsReturned != nullptr) *pdwOptionsReturned = 1;
  return S_OK;
}

HRESULT RenderDriverHelper::DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) {
  if (pdwResult != nullptr) *pdwResult = 0;
  RenderDevice* device = RenderDevice::FromDevObj(pdevobj);
  if (device == nullptr || (pBuffer == nullptr && cbSize > 0)) return E_INVALIDARG;
  DWORD written = 0;
  const HRESULT result = device->WriteSpool(pBuffer, cbSize, &written);
  if (pdwResult != nullptr) *pdwResult = written;
  // A short write fails even when WriteSpool succeeds: 60 of 100 bytes gives E_FAIL, with 60 left
  // in pdwResult.
  return FAILED(result) || written != cbSize ? E_FAIL : S_OK;
}

HRESULT RenderDriverHelper::DrvXMoveTo(PDEVOBJ, INT, DWORD, INT*) { return E_NOTIMPL; }

HRESULT RenderDriverHelper::DrvYMoveTo(PDEVOBJ, INT, DWORD, INT*) { return E_NOTIMPL; }

HRESULT RenderDriverHelper::DrvGetStandardVariable(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize,
                                                   PDWORD pcbNeeded) {
  RenderDevice* device = RenderDevice::FromDevObj(pdevobj);
  // The copy count is the one variable answered; any other index is refused before pcbNeeded is
  // touched.
  if (device == nullptr || dwIndex != SVI_COPIES) return E_INVALIDARG;
  if (pcbNeeded != nullptr) *pcbNeeded = sizeof(DWORD);
  if (pBuffer == nullptr || cbSize < sizeof(DWORD)) return E_OUTOFMEMORY;
  *static_cast<DWORD*>(pBuffer) = device->Copies();
  return S_OK;
}

HRESULT RenderDriverHelper::DrvGetGPDData(PDEVOBJ, DWORD, PVOID, PVOID, DWORD, PDWORD) { return E_NOTIMPL; }

HRESULT RenderDriverHelper::DrvUniTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                                          POINTL*, MIX) {
  return E_NOTIMPL;
}

HRESULT RenderDriverHelper::DrvWriteAbortBuf(PDEVOBJ, PVOID, DWORD, DWORD) { return E_NOTIMPL; }

}  // namespace unidrv
