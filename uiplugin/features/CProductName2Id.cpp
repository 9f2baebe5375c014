#include "uiplugin/features/CProductName2Id.h"

namespace {

// The models the driver family serves. A model's id names its section of the driver INI file
// (ComponentFiles of that model), so each id here must have one there.
const CProductName2Id::ModelTable kModelsOfProductTypes4To6 = {
    {"LX44", 4401},
};
// No model of product type 3 belongs to this driver family yet.
const CProductName2Id::ModelTable kModelsOfProductType3 = {};

}  // namespace

CProductName2Id::CProductName2Id()
    : m_mapProductTypeOther(kModelsOfProductTypes4To6), m_mapProductType3(kModelsOfProductType3) {}

const CProductName2Id::ModelTable* CProductName2Id::TableForProductType(int productType) const {
  if (productType == 3) return &m_mapProductType3;
  if (productType >= 4 && productType <= 6) return &m_mapProductTypeOther;
  return nullptr;
}

int CProductName2Id::GetModelId(int productType, const std::string& modelName) const {
  const ModelTable* table = TableForProductType(productType);
  if (table == nullptr) return 0;
  const auto entry = table->find(modelName);
  return entry != table->end() ? entry->second : 0;
}

bool CProductName2Id::GetModelName(int productType, int modelId, std::string* modelName) const {
  const ModelTable* table = TableForProductType(productType);
  if (table == nullptr || modelName == nullptr) return false;
  for (const auto& [name, id] : *table) {
    if (id == modelId) {
      *modelName = name;
      return true;
    }
  }
  return false;
}
