/*
 * Takes a driver's notification to AsyncUIHost and brings the outcome back to the driver's
 * callback. SendNotification checks and copies the data on the caller's thread, then starts a
 * background thread that runs Deliver, which makes at most one call on the callback. The channel
 * deletes itself when its last reference goes, so an answer still pending keeps both the channel
 * and its callback alive. Once m_closed is set, by CloseChannel or by an answer without data,
 * later sends fail.
 */
#include "AsyncNotifyChannel.h"

#include <vector>

#include "AsyncReplyData.h"
#include "AsyncUIHost.h"
#include "standin/BackgroundThreads.h"

namespace spoolss {

AsyncNotifyChannel::AsyncNotifyChannel(std::u16string printerName, const PrintAsyncNotificationType& type,
                                       IPrintAsyncNotifyCallback* callback)
    : m_printerName(std::move(printerName)), m_type(type), m_callback(callback) {
  m_callback->AddRef();
}

AsyncNotifyChannel::~AsyncNotifyChannel() { m_callback->Release(); }

HRESULT AsyncNotifyChannel::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintAsyncNotifyChannel)) return E_NOINTERFACE;
  AddRef();
  *ppv = static_cast<IPrintAsyncNotifyChannel*>(this);
  return S_OK;
}

ULONG AsyncNotifyChannel::AddRef() { return ++m_references; }

ULONG AsyncNotifyChannel::Release() {
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT AsyncNotifyChannel::SendNotification(IPrintAsyncNotifyDataObject* pData) {
  if (!pData) return E_INVALIDARG;
  if (m_closed) return E_FAIL;
  BYTE* bytes = nullptr;
  ULONG size = 0;
  PrintAsyncNotificationType* type = nullptr;
  const HRESULT acquired = pData->AcquireData(&bytes, &size, &type);
  if (FAILED(acquired)) return acquired;
  // Compared before ReleaseData, because the type and the bytes belong to the sender's object and
  // may not be read after it.
  const bool sameType = type && IsEqualGUID(*type, m_type);
  std::vector<BYTE> request(bytes, bytes + (bytes ? size : 0));
  pData->ReleaseData();
  if (!sameType) return E_INVALIDARG;

  AddRef();  // the answering thread's
  standin::StartBackgroundThread([this, request = std::move(request)] {
    Deliver(request);
    Release();
  });
  return S_OK;
}

HRESULT AsyncNotifyChannel::CloseChannel(IPrintAsyncNotifyDataObject* pData) {
  (void)pData;
  m_closed = true;
  return S_OK;
}

void AsyncNotifyChannel::Deliver(const std::vector<BYTE>& request) {
  const AsyncUIAnswer answer = AsyncUIHost::Answer(m_printerName, request);
  switch (answer.kind) {
    case AsyncUIAnswer::Kind::Reply: {
      auto* reply = new AsyncReplyData(answer.reply, m_type);
      m_callback->OnEventNotify(this, reply);
      // Gives up the creator's reference; a callback that wants the reply after OnEventNotify
      // returns must hold its own.
      reply->Release();
      break;
    }
    case AsyncUIAnswer::Kind::ClosedWithoutData:
      m_closed = true;
      m_callback->ChannelClosed(this, nullptr);
      break;
    case AsyncUIAnswer::Kind::None:
      break;
  }
}

}  // namespace spoolss
