/*
 * Packs a fixed-size copy of a request and its notification type into a reference-counted object
 * that a notification channel can read. The constructor fills both blocks and only then sets the
 * status to success. AcquireData hands out the stored pointers without copying and takes a
 * reference, which ReleaseData gives back. The pointers therefore stay valid between these two
 * calls, even if the creator has released its own reference meanwhile.
 */
#include "commonrenderextn/jobinfo/CPrintOEMAsyncNotifyDataObject.h"

#include <cstring>

#include "commonrenderextn/jobinfo/LocalAllocation.h"

namespace {

constexpr WCHAR kConstructor[] = u"CPrintOEMAsyncNotifyDataObject::CPrintOEMAsyncNotifyDataObject";

}  // namespace

CPrintOEMAsyncNotifyDataObject::CPrintOEMAsyncNotifyDataObject(const void* buffer, const GUID& notificationType) {
  // Both blocks are owned here until both were had: a half-built object frees the first.
  LocalBlock data = AllocateLocalBlock(kConstructor, __LINE__, DataBytes);
  LocalBlock type = AllocateLocalBlock(kConstructor, __LINE__, sizeof(PrintAsyncNotificationType));
  m_pData = static_cast<BYTE*>(data.release());
  m_pNotificationType = static_cast<PrintAsyncNotificationType*>(type.release());
  // Reads exactly 1155 bytes, however short the request text is, so the caller's buffer must be at
  // least that large.
  std::memcpy(m_pData, buffer, DataBytes);
  *m_pNotificationType = notificationType;
  m_cbData = DataBytes;
  m_hResult = S_OK;
}

CPrintOEMAsyncNotifyDataObject::~CPrintOEMAsyncNotifyDataObject() {
  LocalFree(m_pData);
  LocalFree(m_pNotificationType);
}

HRESULT CPrintOEMAsyncNotifyDataObject::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) {
    SetLastError(ERROR_INVALID_DATA);
    return E_INVALIDARG;
  }
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintAsyncNotifyDataObject)) return E_NOINTERFACE;
  *ppv = static_cast<IPrintAsyncNotifyDataObject*>(this);
  AddRef();
  return S_OK;
}

ULONG CPrintOEMAsyncNotifyDataObject::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG CPrintOEMAsyncNotifyDataObject::Release() {
  const LONG left = --m_cRef;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT CPrintOEMAsyncNotifyDataObject::AcquireData(BYTE** ppNotificationData, ULONG* pSize,
                                                    PrintAsyncNotificationType** ppSchema) {
  if (FAILED(m_hResult)) return m_hResult;
  if (!ppNotificationData || !pSize || !ppSchema) return E_INVALIDARG;
  *ppNotificationData = m_pData;
  *pSize = m_cbData;
  *ppSchema = m_pNotificationType;
  AddRef();
  return S_OK;
}

HRESULT CPrintOEMAsyncNotifyDataObject::ReleaseData() {
  // The status is copied first because Release may delete the object.
  const HRESULT result = m_hResult;
  Release();
  return result;
}
