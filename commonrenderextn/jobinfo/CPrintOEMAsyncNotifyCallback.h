// The reply side of an asynchronous print-UI request: the platform calls it on a thread of its own
// with the desktop's answer; it reads whether the browser was launched and wakes the sender.
#pragma once

#include <prnasnot.h>
#include <windows.h>

#include <atomic>

class CPrintOEMAsyncNotifyCallback final : public IPrintAsyncNotifyCallback {
 public:
  CPrintOEMAsyncNotifyCallback() = default;
  CPrintOEMAsyncNotifyCallback(const CPrintOEMAsyncNotifyCallback&) = delete;
  CPrintOEMAsyncNotifyCallback& operator=(const CPrintOEMAsyncNotifyCallback&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE OnEventNotify(IPrintAsyncNotifyChannel* pChannel,
                                          IPrintAsyncNotifyDataObject* pData) override;
  HRESULT STDMETHODCALLTYPE ChannelClosed(IPrintAsyncNotifyChannel* pChannel,
                                          IPrintAsyncNotifyDataObject* pData) override;

  // The event the sender waits on; the callback owns it from here on, so a reply that comes after
  // the sender stopped waiting still signals a live event.
  void SetReplyEvent(HANDLE event);
  HANDLE ReplyEvent() const { return m_hReplyEvent; }
  // 1 once a reply said that the browser was launched.
  DWORD Result() const { return m_dwResult; }

  // The answer a reply carries, read as wide text within its size: "CustomUI" (or else
  // "CustomData") followed somewhere by "OK", or "messageBoxUI" followed by button 1. A reply
  // without data leaves the previous answer.
  static DWORD EvaluateReply(const BYTE* data, ULONG size, DWORD previous);

 private:
  ~CPrintOEMAsyncNotifyCallback();
  // Reads the reply and signals the sender; signalFirst orders the signal before ReleaseData.
  [[nodiscard]] HRESULT TakeReply(IPrintAsyncNotifyDataObject* pData, bool signalFirst, LPCWSTR where);
  void Signal(LPCWSTR where);

  std::atomic<DWORD> m_dwResult{0};
  HANDLE m_hReplyEvent = nullptr;
  std::atomic<LONG> m_cRef{1};
};
