// Options read without their namespace.
#include "uiplugin/printschema/CGenericPTHandler.h"

#include "common/ownership/ScopeExit.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

HRESULT CGenericPTHandler::GenericGetFeatureOption(BSTR featureName, BSTR* option) {
  constexpr WCHAR kMethod[] = u"CGenericPTHandler::GenericGetFeatureOption";
  const HRESULT result = GetFeatureOption(featureName, option);
  // Other success codes also leave here, unchanged and with nothing stripped, because only S_OK
  // promises an option to work on.
  if (result != S_OK) return Logged(kMethod, __LINE__, result);
  // The option becomes the caller's only when this returns: out of memory on the way takes it along.
  const ScopeFail freeOption([option] {
    // Freed and then cleared, so the caller cannot free the same string again.
    SysFreeString(*option);
    *option = nullptr;
  });
  return Logged(kMethod, __LINE__, StripCustomKeywordNamespace(option));
}

HRESULT CGenericPTHandler::StripCustomKeywordNamespace(BSTR* text) {
  constexpr WCHAR kMethod[] = u"CGenericPTHandler::StripCustomKeywordNamespace";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  if (!text) return E_POINTER;
                  // A zero-length string is refused, while a null one passes this check.
                  if (*text && SysStringLen(*text) == 0) return E_INVALIDARG;
                  const std::u16string value = BstrText(*text);
                  // Only the first colon counts: "ns:Duplex" becomes "Duplex" and "a:b:c" becomes
                  // "b:c". Text without a colon stays as it is.
                  const size_t colon = value.find(u':');
                  if (colon == std::u16string::npos) return S_OK;
                  // The new string is made before the old one is freed, so running out of memory
                  // leaves the caller's text intact.
                  OwnedBstr rest = MakeBstr(value.substr(colon + 1));
                  if (!rest) return E_OUTOFMEMORY;
                  SysFreeString(*text);
                  *text = rest.release();
                  return S_OK;
                }));
}
