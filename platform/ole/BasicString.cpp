// Counted wide strings: one allocation holding the byte length, the text and a terminator.
#include <cstdlib>
#include <cstring>

#include "oleauto.h"
#include "standin/Faults.h"

namespace {

constexpr size_t kPrefixBytes = sizeof(DWORD);

// The caller's pointer is to the text itself, and its byte count lies in the four bytes before it,
// so only strings from the allocators below may come here.
DWORD* Prefix(BSTR text) { return reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(text) - kPrefixBytes); }

}  // namespace

extern "C" {

BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT cch) {
  const size_t bytes = static_cast<size_t>(cch) * sizeof(OLECHAR);
  // The bound leaves room for prefix and terminator: 0x7FFFFFF8 units make 0xFFFFFFF0 bytes, the
  // largest size let through, and the count still fits a DWORD.
  if (bytes > 0xFFFFFFF0u || standin::FailsNow(standin::FaultKind::kAllocation)) return nullptr;
  // Zeroed memory supplies the terminator, and the blank text when the source is null.
  BYTE* block = static_cast<BYTE*>(std::calloc(1, kPrefixBytes + bytes + sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  standin::CountOpened(standin::OpenKind::kBasicString);
  const DWORD length = static_cast<DWORD>(bytes);
  std::memcpy(block, &length, sizeof(length));
  BSTR text = reinterpret_cast<BSTR>(block + kPrefixBytes);
  if (strIn != nullptr) std::memcpy(text, strIn, bytes);
  return text;
}

BSTR WINAPI SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  UINT length = 0;
  while (psz[length] != 0) ++length;
  return SysAllocStringLen(psz, length);
}

void WINAPI SysFreeString(BSTR bstrString) {
  // A null string was never counted as opened, so it must not be counted as closed.
  if (bstrString == nullptr) return;
  standin::CountClosed(standin::OpenKind::kBasicString);
  std::free(Prefix(bstrString));
}

UINT WINAPI SysStringByteLen(BSTR bstr) { return bstr != nullptr ? *Prefix(bstr) : 0; }

UINT WINAPI SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }

}  // extern "C"
