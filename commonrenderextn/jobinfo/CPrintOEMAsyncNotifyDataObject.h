// The request the rendering plug-in sends on the asynchronous notification channel: a copy of the
// first bytes of the request buffer (the request text and the launch block behind it) and the
// notification type, both owned by the object.
#pragma once

#include <prnasnot.h>
#include <windows.h>

#include <atomic>

// {F6853F92-EB31-4E23-B6E7-FD69056153F0}
inline constexpr GUID ASYNC_BROWSER_NOTIFICATION_TYPE = {
    0xF6853F92, 0xEB31, 0x4E23, {0xB6, 0xE7, 0xFD, 0x69, 0x05, 0x61, 0x53, 0xF0}};

class CPrintOEMAsyncNotifyDataObject final : public IPrintAsyncNotifyDataObject {
 public:
  // Bytes of the request buffer that travel on the channel.
  static constexpr ULONG DataBytes = 1155;

  // Copies DataBytes bytes of the buffer; out of memory throws VOZException(E_OUTOFMEMORY).
  CPrintOEMAsyncNotifyDataObject(const void* buffer, const GUID& notificationType);
  CPrintOEMAsyncNotifyDataObject(const CPrintOEMAsyncNotifyDataObject&) = delete;
  CPrintOEMAsyncNotifyDataObject& operator=(const CPrintOEMAsyncNotifyDataObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE AcquireData(BYTE** ppNotificationData, ULONG* pSize,
                                        PrintAsyncNotificationType** ppSchema) override;
  HRESULT STDMETHODCALLTYPE ReleaseData() override;

 private:
  ~CPrintOEMAsyncNotifyDataObject();

  HRESULT m_hResult = E_FAIL;
  BYTE* m_pData = nullptr;
  ULONG m_cbData = 0;
  PrintAsyncNotificationType* m_pNotificationType = nullptr;
  std::atomic<LONG> m_cRef{1};
};
