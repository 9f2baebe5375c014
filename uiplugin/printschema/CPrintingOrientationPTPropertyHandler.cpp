// The private printing-orientation property of PrintTickets.
#include "uiplugin/printschema/CPrintingOrientationPTPropertyHandler.h"

#include "uiplugin/printschema/CPTQueryBuilder.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

namespace {

constexpr char16_t kProperty[] = u"PrintingOrientationOption";

}  // namespace

// The name is the document's own prefix plus kProperty, so a ticket that binds the private
// namespace to "my:" is searched for "my:PrintingOrientationOption". A failure while building the
// query is logged here; the result of the read itself goes straight back to the caller.
HRESULT CPrintingOrientationPTPropertyHandler::GetData(LONG* value) {
  constexpr WCHAR kMethod[] = u"CPrintingOrientationPTPropertyHandler::GetData";
  if (!value) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedBstr name = MakeBstr(m_bstrUserKeywordsPrefix + kProperty);
  CPTQueryBuilder query = NewQuery();
  OwnedBstr xpath;
  HRESULT result = query.AddProperty(nullptr, name.get());
  if (SUCCEEDED(result)) result = query.GetQuery(xpath.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  return QueryNodeValue(xpath.get(), value);
}

HRESULT CPrintingOrientationPTPropertyHandler::CreatePrintingOrientationOptionProperty(const LONG* value) {
  constexpr WCHAR kMethod[] = u"CPrintingOrientationPTPropertyHandler::CreatePrintingOrientationOptionProperty";
  if (!value) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedInterface<IXMLDOMNode> root;
  HRESULT result = GetRoot(root.put());
  // S_FALSE or a missing root becomes E_FAIL, so the caller never sees success for a property that
  // was not written.
  if (result != S_OK || !root) return Logged(kMethod, __LINE__, FAILED(result) ? result : E_FAIL);
  const std::string digits = std::to_string(*value);
  OwnedBstr name = MakeBstr(m_bstrUserKeywordsPrefix + kProperty);
  OwnedBstr type = MakeBstr(u"integer");
  OwnedBstr text = MakeBstr(std::u16string(digits.begin(), digits.end()));
  // The old property goes before the new one is built, so a repeated call replaces it instead of
  // adding a second. If creating or appending then fails, the old value is already gone.
  result = DeleteProperty(name.get());
  OwnedInterface<IXMLDOMElement> property;
  if (SUCCEEDED(result)) result = CreateProperty(name.get(), type.get(), text.get(), property.put());
  if (SUCCEEDED(result)) result = root.get()->appendChild(property.get(), nullptr);
  return Logged(kMethod, __LINE__, result);
}
