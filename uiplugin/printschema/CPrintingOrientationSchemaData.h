// The description of the private auto-rotate feature for PrintCapabilities: "Off" and "On".
#pragma once

#include "uiplugin/printschema/SchemaNamePair.h"

class CPrintingOrientationSchemaData {
 public:
  ~CPrintingOrientationSchemaData();
  // Fills the feature entry "ns0000:PageAllowAutorotate" and the options "Off" and "On" (identity).
  HRESULT Init();

  SchemaNamePair m_feature;
  SchemaNamePair m_options[2];
};
