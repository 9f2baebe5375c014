// "PageScaling" options and the scale parameter in PrintCapabilities.
#include "uiplugin/printschema/CPageScalingPCHandler.h"

#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

// Writes two separate things under the root: the PageScaling feature with its present options, and
// the definition of the scale parameter that the custom option refers to.
HRESULT CPageScalingPCHandler::SetCapabilities() {
  constexpr WCHAR kMethod[] = u"CPageScalingPCHandler::SetCapabilities";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  if (!m_pSchemaData) return E_POINTER;
                  const CPageScalingSchemaData& schema = *m_pSchemaData;
                  OwnedInterface<IXMLDOMNode> root;
                  HRESULT result = GetRoot(root.put());
                  if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
                  // A description the document already has (the core driver's) goes first, with the parameters
                  // it refers to, so that the capabilities describe PageScaling once.
                  OwnedBstr existing = MakeBstr(u"PageScaling");
                  result = DeleteFeature(existing.get());
                  OwnedBstr existingScale = MakeBstr(u"PageScalingScale");
                  // The parameter definition is a child of the root, not of the feature, so it
                  // needs a delete of its own.
                  if (SUCCEEDED(result)) result = DeleteParamDef(existingScale.get());
                  if (FAILED(result)) return result;
                  OwnedInterface<IXMLDOMElement> feature;
                  result = CreateSchemaFeature(schema.m_feature, feature.put());
                  for (size_t index = 0; index < 3; ++index) {
                    const SchemaNamePair& entry = schema.m_options[index];
                    // This also serves as the exit on failure: once a step has failed, the
                    // remaining rounds do nothing. An entry counts only if Present is exactly 1.
                    if (FAILED(result) || entry.Present != 1) continue;
                    OwnedInterface<IXMLDOMElement> option;
                    result = CreateSchemaOption(entry, true, option.put());
                    // The third option, the custom scale, carries the reference to the scale parameter.
                    if (SUCCEEDED(result) && index == 2) {
                      // Builds a scored property "Scale" that holds a reference to
                      // "PageScalingScale" in place of a value, then links it from the inside out:
                      // reference into property, property into option.
                      OwnedBstr scaleName = MakeBstr(u"Scale");
                      OwnedBstr parameterName = MakeBstr(u"PageScalingScale");
                      OwnedInterface<IXMLDOMElement> scale;
                      OwnedInterface<IXMLDOMElement> reference;
                      result = CreateScoredProperty(scaleName.get(), scale.put());
                      if (SUCCEEDED(result)) result = CreateParameterRef(parameterName.get(), reference.put());
                      if (SUCCEEDED(result)) result = Append(scale.get(), reference.get());
                      if (SUCCEEDED(result)) result = Append(option.get(), scale.get());
                    }
                    // An option joins the feature only after its own children are in place, so one
                    // that failed midway is left out.
                    if (SUCCEEDED(result)) result = Append(feature.get(), option.get());
                  }
                  if (SUCCEEDED(result)) result = root.get()->appendChild(feature.get(), nullptr);
                  // The reference depends on the third option's Present and the definition on this
                  // flag. The two are tested separately, so a description that offers the custom
                  // scale must set both, and m_scale must define the name PageScalingScale.
                  if (schema.m_scale.dwFlag == 1) {
                    OwnedInterface<IXMLDOMElement> definition;
                    const HRESULT defined = CreateParameterDef(schema.m_scale, definition.put());
                    if (SUCCEEDED(defined)) root.get()->appendChild(definition.get(), nullptr);
                    // The first failure wins: an error from building the feature is kept even if
                    // the definition was created.
                    if (SUCCEEDED(result)) result = defined;
                  }
                  return result;
                }));
}
