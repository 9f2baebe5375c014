// The page-scaling description that the page-resize feature fills for PrintCapabilities.
#pragma once

#include "uiplugin/printschema/PRIVATE_PARAM_DEF_INFO.h"
#include "uiplugin/printschema/SchemaNamePair.h"

class CPageScalingSchemaData {
 public:
  CPageScalingSchemaData();
  ~CPageScalingSchemaData();
  CPageScalingSchemaData(const CPageScalingSchemaData&) = delete;
  CPageScalingSchemaData& operator=(const CPageScalingSchemaData&) = delete;

  SchemaNamePair m_feature;
  SchemaNamePair m_options[3];
  PRIVATE_PARAM_DEF_INFO m_parameters[3];  // kept with the schema; the handlers do not read them
  PRIVATE_PARAM_DEF_INFO m_scale;          // written when its dwFlag is 1
};
