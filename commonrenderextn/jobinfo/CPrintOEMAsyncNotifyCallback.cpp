/*
 * Turns the desktop's answer to a print-UI request into 0 or 1 and wakes the thread that waits for
 * it. Both channel callbacks lead to TakeReply, which acquires the reply, has EvaluateReply judge
 * its text, stores the result and sets the event. The event has to be handed over with
 * SetReplyEvent before a reply arrives, since Signal sets whatever handle is stored at that
 * moment. The object starts with one reference and deletes itself, closing the event, when the
 * last one is released.
 */
#include "commonrenderextn/jobinfo/CPrintOEMAsyncNotifyCallback.h"

#include <string_view>

#include "common/diagnostics/ZLog.h"

CPrintOEMAsyncNotifyCallback::~CPrintOEMAsyncNotifyCallback() {
  if (m_hReplyEvent) CloseHandle(m_hReplyEvent);
}

HRESULT CPrintOEMAsyncNotifyCallback::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) {
    SetLastError(ERROR_INVALID_DATA);
    return E_INVALIDARG;
  }
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintAsyncNotifyCallback)) return E_NOINTERFACE;
  *ppv = static_cast<IPrintAsyncNotifyCallback*>(this);
  AddRef();
  return S_OK;
}

ULONG CPrintOEMAsyncNotifyCallback::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG CPrintOEMAsyncNotifyCallback::Release() {
  const LONG left = --m_cRef;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

void CPrintOEMAsyncNotifyCallback::SetReplyEvent(HANDLE event) {
  if (m_hReplyEvent) CloseHandle(m_hReplyEvent);
  m_hReplyEvent = event;
}

// The text ends at its first zero or at the last whole character, so 5 bytes give 2 characters.
// "OK" counts only behind the marker: "CustomUI=OK" gives 1, "OK CustomUI" gives 0. Once either
// Custom marker is found, the button is not looked at.
DWORD CPrintOEMAsyncNotifyCallback::EvaluateReply(const BYTE* data, ULONG size, DWORD previous) {
  if (!data) return previous;
  std::u16string_view text(reinterpret_cast<const char16_t*>(data), size / sizeof(char16_t));
  text = text.substr(0, text.find(u'\0'));
  size_t found = text.find(u"CustomUI");
  if (found == std::u16string_view::npos) found = text.find(u"CustomData");
  if (found != std::u16string_view::npos) return text.find(u"OK", found) != std::u16string_view::npos ? 1 : 0;
  found = text.find(u"messageBoxUI");
  return found != std::u16string_view::npos && text.find(u"<buttonID>1</buttonID>", found) != std::u16string_view::npos
             ? 1
             : 0;
}

void CPrintOEMAsyncNotifyCallback::Signal(LPCWSTR where) {
  if (!SetEvent(m_hReplyEvent))
    ZLogMessage(LogLevel::Error, where, __LINE__, u"SetEvent failed ;error=%d", GetLastError());
}

HRESULT CPrintOEMAsyncNotifyCallback::TakeReply(IPrintAsyncNotifyDataObject* pData, bool signalFirst, LPCWSTR where) {
  BYTE* data = nullptr;
  ULONG size = 0;
  PrintAsyncNotificationType* type = nullptr;
  const HRESULT acquired = pData->AcquireData(&data, &size, &type);
  if (FAILED(acquired)) {
    // An unreadable reply is still the end of the exchange: the sender need not wait any longer.
    Signal(where);
    return acquired;
  }
  // Stored before the signal, so that a woken sender reads the new answer, and before ReleaseData,
  // because the bytes belong to the data object.
  m_dwResult = EvaluateReply(data, size, m_dwResult);
  if (signalFirst) Signal(where);
  pData->ReleaseData();
  if (!signalFirst) Signal(where);
  return acquired;
}

HRESULT CPrintOEMAsyncNotifyCallback::OnEventNotify(IPrintAsyncNotifyChannel* pChannel,
                                                    IPrintAsyncNotifyDataObject* pData) {
  (void)pChannel;
  if (!pData) return E_FAIL;
  return TakeReply(pData, false, u"CPrintOEMAsyncNotifyCallback::OnEventNotify");
}

HRESULT CPrintOEMAsyncNotifyCallback::ChannelClosed(IPrintAsyncNotifyChannel* pChannel,
                                                    IPrintAsyncNotifyDataObject* pData) {
  if (!pChannel) return E_FAIL;
  if (!pData) {
    // Closed without a reply: the answer stays as it was, and the sender stops waiting.
    Signal(u"CPrintOEMAsyncNotifyCallback::ChannelClosed");
    return S_OK;
  }
  return TakeReply(pData, true, u"CPrintOEMAsyncNotifyCallback::ChannelClosed");
}
