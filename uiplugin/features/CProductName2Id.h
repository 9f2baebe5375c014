// The known device model names (as a printer reports its model) and the model ids that the printer
// data value "UpdateNowModelId" stores: one table for product type 3 and one for product types 4
// to 6. Any other product type has no table. An object is made, used and dropped within one
// lookup.
#pragma once

#include <map>
#include <string>

class CProductName2Id {
 public:
  using ModelTable = std::map<std::string, int>;

  CProductName2Id();
  virtual ~CProductName2Id() = default;
  CProductName2Id(const CProductName2Id&) = delete;
  CProductName2Id& operator=(const CProductName2Id&) = delete;

  // The table of a product type; null when the type has none.
  const ModelTable* TableForProductType(int productType) const;
  // The model id of a name (exact, case-sensitive); 0 when the name or the table is missing.
  int GetModelId(int productType, const std::string& modelName) const;
  // The first name in name order whose id is the model id; false when none has it.
  bool GetModelName(int productType, int modelId, std::string* modelName) const;

 private:
  ModelTable m_mapProductTypeOther;  // product types 4, 5 and 6
  ModelTable m_mapProductType3;
};
