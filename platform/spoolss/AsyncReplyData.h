// A reply of the user's desktop on an asynchronous notification channel: wide text, terminated,
// handed to the driver's callback as a data object of the channel's notification type.
#pragma once

#include <atomic>
#include <string>

#include "prnasnot.h"

namespace spoolss {

class AsyncReplyData final : public IPrintAsyncNotifyDataObject {
 public:
  AsyncReplyData(std::u16string text, const PrintAsyncNotificationType& type);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE AcquireData(BYTE** ppNotificationData, ULONG* pSize,
                                        PrintAsyncNotificationType** ppSchema) override;
  HRESULT STDMETHODCALLTYPE ReleaseData() override;

 private:
  ~AsyncReplyData() = default;

  std::u16string m_text;  // the size handed out counts its terminating zero
  PrintAsyncNotificationType m_type;
  std::atomic<ULONG> m_references{1};
};

}  // namespace spoolss
