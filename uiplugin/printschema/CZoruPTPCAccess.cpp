#include "uiplugin/printschema/CZoruPTPCAccess.h"

#include <cstring>
#include <optional>
#include <string>

#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/jobstorage/StoredJobPin.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/CGenericPTHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"
#include "uiplugin/printschema/PrivateDevmodeBase64.h"
#include "uiplugin/printschema/PrivateDmJobPin.h"

using namespace PrintSchemaCalls;

namespace {

// The text of a whole block: 4196 bytes give 5596 characters.
constexpr size_t kBlockTextLength = (PRIVATEDM_SIZE + 2) / 3 * 4;
static_assert(kBlockTextLength == 5596);

// The qualified name of the parameter under the prefix the document gives the private namespace.
// A document that does not declare it gets the declaration on its root when declare is set;
// otherwise the name is empty (the document cannot hold the parameter).
std::u16string PrivateParameterName(const CPSHandler& handler, IXMLDOMNode* root, bool declare) {
  if (!handler.UserKeywordsPrefix().empty()) return handler.UserKeywordsPrefix() + CZoruPTPCAccess::ParameterName;
  if (!declare) return std::u16string();
  OwnedInterface<IXMLDOMElement> element;
  if (FAILED(root->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element.put()))) || !element) {
    return std::u16string();
  }
  OwnedBstr attribute = MakeBstr(std::u16string(u"xmlns:") + CZoruPTPCAccess::DefaultPrivatePrefix);
  OwnedBstr uri = MakeBstr(PrintSchemaNamespaces::Private);
  if (FAILED(element.get()->setAttribute(attribute.get(), BorrowedText(uri.get())))) return std::u16string();
  return std::u16string(CZoruPTPCAccess::DefaultPrivatePrefix) + u":" + CZoruPTPCAccess::ParameterName;
}

// Removes the features of the private and "bpe" namespaces; a failure is the first one met.
HRESULT DeletePrivateAndBpeFeatures(CPSHandler& handler, bool logEach) {
  HRESULT first = S_OK;
  for (LPCWSTR uri : {PrintSchemaNamespaces::Private, PrintSchemaNamespaces::Bpe}) {
    OwnedBstr text = MakeBstr(uri);
    const HRESULT result = handler.DeletePrivateFeatures(text.get());
    if (FAILED(result) && logEach) {
      ZLogHRESULT(LogLevel::Error, u"CZoruPTPCAccess::CompletePrintCapabilities", __LINE__,
                  u"pcHandler.DeletePrivateFeatures", result);
    }
    if (FAILED(result) && SUCCEEDED(first)) first = result;
  }
  return first;
}

// A private area that has room for a whole block; refused (logged) otherwise.
bool HoldsWholeBlock(LPCWSTR method, ULONG cbDrvPrivateSize, const void* pPrivateDevmode) {
  if (pPrivateDevmode != nullptr && cbDrvPrivateSize >= PRIVATEDM_SIZE) return true;
  Refuse(method, __LINE__, ERROR_INVALID_DATA, u"The private devmode area of %u bytes holds no whole block",
         cbDrvPrivateSize);
  return false;
}

// A block may replace the caller's only when it is one of ours, whole and unspoilt.

// The value's characters as bytes, as far as they are single-byte characters.
std::string NarrowText(BSTR value) {
  const std::u16string text = BstrText(value);
  std::string narrow;
  narrow.reserve(text.size());
  for (const char16_t character : text) {
    if (character > 0x7F) {
      ZLogMessage(LogLevel::Error, u"CZoruPTPCAccess::ConvertPrintTicketToDevMode", __LINE__,
                  u"wcstombs_s failed in conversion : String is %s", value);
      break;
    }
    narrow.push_back(static_cast<char>(character));
  }
  return narrow;
}

// A ticket's block carries no PIN: when it locks the job under a PIN and gives none, the PIN of the
// devmode it is read into stays. Without one there, the job goes on without a PIN, as any other.
// A PIN the rule refuses (one a former model kept, "0123") is none: the printer would never take
// it, and a job locked under it could not be sent.
void KeepStoredPin(_TPrivateDm* fromTicket, const _TPrivateDm& current) {
  const std::optional<std::u16string> carried = PrivateDmJobPin::Read(*fromTicket);
  if (!carried || StoredJobPin::IsPin(*carried) || !PrivateDmJobPin::StoresUnderPin(*fromTicket)) return;
  const std::optional<std::u16string> kept = PrivateDmJobPin::Read(current);
  // A block with no room for it stays as the ticket gave it.
  static_cast<void>(PrivateDmJobPin::Write(fromTicket, kept && StoredJobPin::IsPin(*kept) ? *kept : u""));
}

}  // namespace

CZoruPTPCAccess::CZoruPTPCAccess() = default;

CZoruPTPCAccess::~CZoruPTPCAccess() = default;

HRESULT CZoruPTPCAccess::ConvertDevModeToPrintTicket(ULONG, PDEVMODEW, ULONG cbDrvPrivateSize, PVOID pPrivateDevmode,
                                                     IXMLDOMDocument2* pPrintTicket) {
  constexpr WCHAR kMethod[] = u"CZoruPTPCAccess::ConvertDevModeToPrintTicket";
  if (!HoldsWholeBlock(kMethod, cbDrvPrivateSize, pPrivateDevmode)) return E_INVALIDARG;
  // A stored job's PIN is a secret and a ticket travels: the ticket's block carries an empty one.
  _TPrivateDm carried;
  std::memcpy(&carried, pPrivateDevmode, sizeof(carried));
  const std::optional<std::u16string> pin = PrivateDmJobPin::Read(carried);
  if (pin && !pin->empty() && !PrivateDmJobPin::Write(&carried, u"")) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"The stored job's PIN cannot be left out of the private block");
    return E_FAIL;
  }
  const std::string encoded = PrivateDevmodeBase64::Encode(reinterpret_cast<const BYTE*>(&carried), PRIVATEDM_SIZE);
  const OwnedBstr text = MakeBstr(std::u16string(encoded.begin(), encoded.end()));
  CGenericPTHandler handler(pPrintTicket);
  OwnedInterface<IXMLDOMNode> root;
  HRESULT result = handler.GetRoot(root.put());
  if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
  DeletePrivateAndBpeFeatures(handler, false);
  const std::u16string qualified = PrivateParameterName(handler, root.get(), true);
  if (qualified.empty()) return Logged(kMethod, __LINE__, E_FAIL);
  OwnedBstr name = MakeBstr(qualified);
  result = handler.DeleteParamInit(name.get());
  if (FAILED(result)) return result;
  OwnedBstr type = MakeBstr(u"string");
  OwnedInterface<IXMLDOMElement> reference;
  OwnedInterface<IXMLDOMElement> init;
  result = handler.CreateParamRefInitPair(name.get(), type.get(), text.get(), reference.put(), init.put());
  if (FAILED(result)) return result;
  OwnedInterface<IXMLDOMNode> appended;
  return root.get()->appendChild(init.get(), appended.put());
}

HRESULT CZoruPTPCAccess::ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG, PDEVMODEW,
                                                     ULONG cbDrvPrivateSize, PVOID pPrivateDevmode) {
  constexpr WCHAR kMethod[] = u"CZoruPTPCAccess::ConvertPrintTicketToDevMode";
  if (!HoldsWholeBlock(kMethod, cbDrvPrivateSize, pPrivateDevmode)) return E_INVALIDARG;
  CGenericPTHandler handler(pPrintTicket);
  OwnedInterface<IXMLDOMNode> root;
  HRESULT result = handler.GetRoot(root.put());
  if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
  const std::u16string qualified = PrivateParameterName(handler, root.get(), false);
  if (qualified.empty()) return S_FALSE;
  OwnedBstr name = MakeBstr(qualified);
  BSTR found = nullptr;
  result = handler.GetParameterInitValue(name.get(), &found);
  OwnedBstr value(found);
  if (result != S_OK) return result;

  const size_t characters = SysStringLen(value.get());
  if (characters > kBlockTextLength) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"The private devmode parameter is too long: %u characters",
           static_cast<DWORD>(characters));
    return E_INVALIDARG;
  }
  const std::string text = NarrowText(value.get());
  if (!PrivateDevmodeBase64::IsWellFormed(text)) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"The private devmode parameter is not base64");
    return E_INVALIDARG;
  }
  _TPrivateDm block;
  if (!PrivateDevmodeBase64::DecodeBlock(text, &block)) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"The private devmode parameter holds no valid block");
    return E_INVALIDARG;
  }
  KeepStoredPin(&block, *static_cast<const _TPrivateDm*>(pPrivateDevmode));
  std::memcpy(pPrivateDevmode, &block, sizeof(block));
  return S_OK;
}

HRESULT CZoruPTPCAccess::CompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* pCapabilities) {
  constexpr WCHAR kMethod[] = u"CZoruPTPCAccess::CompletePrintCapabilities";
  CGenericPCHandler handler(pCapabilities);
  OwnedInterface<IXMLDOMNode> root;
  HRESULT result = handler.GetRoot(root.put());
  if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
  DeletePrivateAndBpeFeatures(handler, true);
  const std::u16string qualified = PrivateParameterName(handler, root.get(), true);
  if (qualified.empty()) return Logged(kMethod, __LINE__, E_FAIL);
  OwnedBstr name = MakeBstr(qualified);
  // An earlier declaration goes, so that completing twice still declares the parameter once.
  result = handler.DeleteParamDef(name.get());
  if (FAILED(result)) return result;
  OwnedBstr defaultValue = MakeBstr(u"ABDC");
  OwnedBstr unitType = MakeBstr(u"base64");
  OwnedInterface<IXMLDOMElement> definition;
  result = handler.CreateParameterDef(name.get(), 0, defaultValue.get(), 0, 65535, unitType.get(), definition.put());
  if (FAILED(result)) return result;
  OwnedInterface<IXMLDOMNode> appended;
  return root.get()->appendChild(definition.get(), appended.put());
}
