// What a person types into the custom paper editor's size boxes, read as a number and turned into
// micrometres in either unit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "uiplugin/forms/CDriverCustomPaperFeature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t index = 0; index + 1 < size; index += 2) {
    text.push_back(static_cast<char16_t>(data[index] | (data[index + 1] << 8)));
  }
  const std::optional<double> value = CDriverCustomPaperFeature::ReadNumber(text);
  if (value) {
    CDriverCustomPaperFeature::ToMicrometres(*value, CDriverCustomPaperFeature::UnitInches);
    CDriverCustomPaperFeature::ToMicrometres(*value, CDriverCustomPaperFeature::UnitMillimetres);
  }
  if (CDriverCustomPaperFeature::TrimSpaces(text).size() > text.size()) __builtin_trap();
  return 0;
}
