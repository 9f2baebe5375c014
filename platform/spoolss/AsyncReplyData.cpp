/*
 * Serves one reply text and its notification type as a reference-counted object that lends out its
 * own memory. The count starts at one for the creator, and the last release deletes the object, so
 * it must live on the heap.
 */
#include "AsyncReplyData.h"

namespace spoolss {

AsyncReplyData::AsyncReplyData(std::u16string text, const PrintAsyncNotificationType& type)
    : m_text(std::move(text)), m_type(type) {}

HRESULT AsyncReplyData::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintAsyncNotifyDataObject)) return E_NOINTERFACE;
  AddRef();
  *ppv = static_cast<IPrintAsyncNotifyDataObject*>(this);
  return S_OK;
}

ULONG AsyncReplyData::AddRef() { return ++m_references; }

ULONG AsyncReplyData::Release() {
  // The result is kept in a local because no member may be read after the delete.
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

// Lends pointers into this object without copying; the added reference keeps them valid until
// ReleaseData. The text "OK" gives a size of 6 bytes.
HRESULT AsyncReplyData::AcquireData(BYTE** ppNotificationData, ULONG* pSize, PrintAsyncNotificationType** ppSchema) {
  if (!ppNotificationData || !pSize || !ppSchema) return E_INVALIDARG;
  *ppNotificationData = reinterpret_cast<BYTE*>(m_text.data());
  *pSize = static_cast<ULONG>((m_text.size() + 1) * sizeof(char16_t));
  *ppSchema = &m_type;
  AddRef();
  return S_OK;
}

HRESULT AsyncReplyData::ReleaseData() {
  Release();
  return S_OK;
}

}  // namespace spoolss
