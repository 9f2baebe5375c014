// Stored and carried form records from outside: the user's registry values and a devmode's list.
#include <cstddef>
#include <cstdint>

#include "uiplugin/model/CustomFormRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  REGCUSTOMFORM form{};
  customforms::ReadStoredForm(data, size, &form);
  customforms::LegacyForm legacy;
  customforms::ReadLegacyForm(data, size, &legacy);
  for (const customforms::CarriedPaper& paper : customforms::ReadCarriedPapers(data, size)) {
    if (paper.name.size() > 31) __builtin_trap();
  }
  return 0;
}
