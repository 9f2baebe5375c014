// The private imageable-area property of PrintTickets.
#include "uiplugin/printschema/CPageImageablePTHandler.h"

#include "uiplugin/printschema/CPTQueryBuilder.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

namespace {

// Local names only. Reading and writing both put m_bstrUserKeywordsPrefix in front, so the two
// directions have to go on using the same constants.
constexpr char16_t kImageable[] = u"PageImageableSize";
constexpr char16_t kArea[] = u"ImageableArea";

}  // namespace

// Looks for the PageImageableSize property first and reads the six values only if it exists.
// Values go straight into data as they are found, so after any result but S_OK the structure may
// be partly filled.
HRESULT CPageImageablePTHandler::GetData(PageImageableData* data) {
  constexpr WCHAR kMethod[] = u"CPageImageablePTHandler::GetData";
  if (!data) return Logged(kMethod, __LINE__, E_POINTER);
  const std::u16string& prefix = m_bstrUserKeywordsPrefix;
  OwnedBstr imageable = MakeBstr(prefix + kImageable);
  CPTQueryBuilder base = NewQuery();
  OwnedBstr baseQuery;
  // The prefix argument is null because the name already carries it; the builder merely joins the
  // two.
  HRESULT result = base.AddProperty(nullptr, imageable.get());
  if (SUCCEEDED(result)) result = base.GetQuery(baseQuery.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  result = QueryNode(baseQuery.get());
  if (result != S_OK) return result;  // QueryNode logged it

  // Each value: the PageImageableSize step, optionally the ImageableArea step, the value's step.
  auto read = [&](const char16_t* area, const char16_t* name, LONG* value) {
    // Works on a copy of the base query, so the steps for one value do not pile up on the next.
    // With an area, the text has three steps: PageImageableSize, then ImageableArea, then for
    // example OriginWidth, each searched below the one before.
    CPTQueryBuilder query = base;
    HRESULT built = S_OK;
    if (area) {
      OwnedBstr areaName = MakeBstr(prefix + area);
      built = query.AddProperty(nullptr, areaName.get());
    }
    OwnedBstr valueName = MakeBstr(prefix + name);
    if (SUCCEEDED(built)) built = query.AddProperty(nullptr, valueName.get());
    OwnedBstr text;
    if (SUCCEEDED(built)) built = query.GetQuery(text.put());
    return SUCCEEDED(built) ? QueryNodeValue(text.get(), value) : built;
  };
  // Each size is read on its own; the area follows only when both were there.
  const HRESULT width = read(nullptr, u"ImageableSizeWidth", &data->imageableSizeWidth);
  const HRESULT height = read(nullptr, u"ImageableSizeHeight", &data->imageableSizeHeight);
  // When neither size gives S_OK, the result for the width is the one returned.
  result = width != S_OK ? width : height;
  if (result != S_OK) return Logged(kMethod, __LINE__, result);
  const struct {
    const char16_t* name;
    LONG* field;
  } areaValues[] = {{u"OriginWidth", &data->originWidth},
                    {u"OriginHeight", &data->originHeight},
                    {u"ExtentWidth", &data->extentWidth},
                    {u"ExtentHeight", &data->extentHeight}};
  for (const auto& value : areaValues) {
    result = read(kArea, value.name, value.field);
    // Stops on anything but S_OK, success codes such as S_FALSE included, so S_OK from this method
    // means that all six values were read.
    if (result != S_OK) return Logged(kMethod, __LINE__, result);
  }
  return S_OK;
}

// The caller passes a valid parent and logs the result. The number is written in decimal, -12 as
// "-12"; std::to_string yields only ASCII characters, so widening them one by one is exact.
HRESULT CPageImageablePTHandler::AppendIntegerProperty(IXMLDOMElement* parent, const char16_t* localName, LONG value) {
  const std::string digits = std::to_string(value);
  OwnedBstr name = MakeBstr(m_bstrUserKeywordsPrefix + localName);
  OwnedBstr type = MakeBstr(u"integer");
  OwnedBstr text = MakeBstr(std::u16string(digits.begin(), digits.end()));
  OwnedInterface<IXMLDOMElement> property;
  HRESULT result = CreateProperty(name.get(), type.get(), text.get(), property.put());
  if (SUCCEEDED(result)) result = parent->appendChild(property.get(), nullptr);
  return result;
}

HRESULT CPageImageablePTHandler::SetData(PageImageableData* data) {
  constexpr WCHAR kMethod[] = u"CPageImageablePTHandler::SetData";
  if (!data) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedInterface<IXMLDOMNode> root;
  HRESULT result = GetRoot(root.put());
  // A missing root can come with a success code. It is turned into E_FAIL, so that the caller does
  // not take it for a ticket that was written.
  if (result != S_OK || !root) return Logged(kMethod, __LINE__, FAILED(result) ? result : E_FAIL);
  OwnedBstr name = MakeBstr(m_bstrUserKeywordsPrefix + kImageable);
  // The old property goes first, so that the ticket holds one PageImageableSize. From here each
  // step runs only if the ones before it succeeded, and the first failure falls through to the
  // return.
  result = DeleteProperty(name.get());
  OwnedInterface<IXMLDOMElement> imageable;
  if (SUCCEEDED(result)) result = CreateProperty(name.get(), imageable.put());
  if (SUCCEEDED(result))
    result = AppendIntegerProperty(imageable.get(), u"ImageableSizeWidth", data->imageableSizeWidth);
  if (SUCCEEDED(result))
    result = AppendIntegerProperty(imageable.get(), u"ImageableSizeHeight", data->imageableSizeHeight);
  OwnedBstr areaName = MakeBstr(m_bstrUserKeywordsPrefix + kArea);
  OwnedInterface<IXMLDOMElement> area;
  if (SUCCEEDED(result)) result = CreateProperty(areaName.get(), area.put());
  // The area is linked into its parent while still empty. The loop below adds to the same node, so
  // its values end up in the tree all the same.
  if (SUCCEEDED(result)) result = imageable.get()->appendChild(area.get(), nullptr);
  const struct {
    const char16_t* name;
    LONG value;
  } areaValues[] = {{u"OriginWidth", data->originWidth},
                    {u"OriginHeight", data->originHeight},
                    {u"ExtentWidth", data->extentWidth},
                    {u"ExtentHeight", data->extentHeight}};
  for (const auto& value : areaValues) {
    if (SUCCEEDED(result)) result = AppendIntegerProperty(area.get(), value.name, value.value);
  }
  // Attaching the tree to the root comes last: a failure while building leaves no half-filled
  // property in the document, though the old one is already gone.
  if (SUCCEEDED(result)) result = root.get()->appendChild(imageable.get(), nullptr);
  return Logged(kMethod, __LINE__, result);
}
