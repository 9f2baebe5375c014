// The page-scaling description starts with empty names and no parameter to write.
#include "uiplugin/printschema/CPageScalingSchemaData.h"

namespace {

void Clear(PRIVATE_PARAM_DEF_INFO& info) {
  info.bstrName = MakeBstr(u"");
  info.bstrDefaultValue = MakeBstr(u"");
  info.dwFlag = 0;
  info.dwAux = 0;
  info.dMin = info.dMax = info.dMultiple = 0;
  info.bstrUnitType.reset();
}

}  // namespace

CPageScalingSchemaData::CPageScalingSchemaData() {
  for (PRIVATE_PARAM_DEF_INFO& info : m_parameters) Clear(info);
  Clear(m_scale);
}

CPageScalingSchemaData::~CPageScalingSchemaData() {
  for (SchemaNamePair& option : m_options) FreeSchemaNamePair(option);
  FreeSchemaNamePair(m_feature);
}
