// A bidirectional asynchronous notification channel between a driver on the spooler's side and
// the print-UI host on the user's desktop. A notification is answered on a thread of its own, as
// the platform does: the driver's callback hears the reply, or that the channel closed without one.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "prnasnot.h"

namespace spoolss {

class AsyncNotifyChannel final : public IPrintAsyncNotifyChannel {
 public:
  // Holds a reference on the callback while it lives.
  AsyncNotifyChannel(std::u16string printerName, const PrintAsyncNotificationType& type,
                     IPrintAsyncNotifyCallback* callback);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // Copies the data: the sender may release its object at once. E_INVALIDARG for data of another
  // notification type, E_FAIL on a closed channel.
  HRESULT STDMETHODCALLTYPE SendNotification(IPrintAsyncNotifyDataObject* pData) override;
  HRESULT STDMETHODCALLTYPE CloseChannel(IPrintAsyncNotifyDataObject* pData) override;

 private:
  ~AsyncNotifyChannel();
  void Deliver(const std::vector<BYTE>& request);

  std::u16string m_printerName;
  PrintAsyncNotificationType m_type;
  IPrintAsyncNotifyCallback* m_callback;
  std::atomic<bool> m_closed{false};
  std::atomic<ULONG> m_references{1};
};

}  // namespace spoolss
