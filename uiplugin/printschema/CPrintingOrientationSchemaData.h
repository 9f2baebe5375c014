// The description of the private auto-rotate feature for PrintCapabilities: "Off" and "On".
#pragma once

#include <string>

#include "uiplugin/printschema/SchemaNamePair.h"

class CPrintingOrientationSchemaData {
 public:
  ~CPrintingOrientationSchemaData();
  // Fills the feature entry "PageAllowAutorotate" under the prefix the document gives the driver's
  // namespace (with its colon) and the options "Off" and "On" (identity). A document that does not
  // declare the namespace (an empty prefix) cannot hold the feature: E_FAIL.
  [[nodiscard]] HRESULT Init(const std::u16string& privatePrefix);

  SchemaNamePair m_feature;
  SchemaNamePair m_options[2];
};
