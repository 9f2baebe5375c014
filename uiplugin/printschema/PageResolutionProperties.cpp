// The properties of one resolution.
#include "uiplugin/printschema/PageResolutionProperties.h"

#include "common/ownership/OwnedInterface.h"

namespace PageResolutionProperties {

HRESULT Append(CPSHandler& handler, IXMLDOMElement* option, LONG resolution, const char16_t* qualityName) {
  // One value serves both axes: 600 gives ResolutionX 600 and ResolutionY 600.
  for (const char16_t* name : {u"ResolutionX", u"ResolutionY"}) {
    OwnedBstr property = MakeBstr(name);
    OwnedInterface<IXMLDOMElement> scored;
    HRESULT result = handler.CreateScoredProperty(property.get(), resolution, scored.put());
    if (SUCCEEDED(result)) result = option->appendChild(scored.get(), nullptr);
    // What was appended before a failure stays in the option, so a failed result can leave it
    // partly filled.
    if (FAILED(result)) return result;
  }
  OwnedBstr quality = MakeBstr(qualityName);
  std::u16string qualified;
  // The property is typed QName, so a bare name such as Draft must first become its qualified
  // text.
  HRESULT result = handler.QualifiedNameValue(quality.get(), qualified);
  if (FAILED(result)) return result;
  OwnedBstr property = MakeBstr(u"QualitativeResolution");
  OwnedBstr type = MakeBstr(u"QName");
  OwnedBstr value = MakeBstr(qualified);
  OwnedInterface<IXMLDOMElement> scored;
  result = handler.CreateScoredProperty(property.get(), type.get(), value.get(), scored.put());
  // Skipped when creation failed, so the caller gets the creation's own error.
  if (SUCCEEDED(result)) result = option->appendChild(scored.get(), nullptr);
  return result;
}

}  // namespace PageResolutionProperties
