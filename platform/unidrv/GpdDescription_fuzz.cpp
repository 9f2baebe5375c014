// The printer description as any bytes: every feature read has a keyword and options, its default
// is one of them, the copies are at least one, and each keyword finds a feature of that keyword.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "GpdDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto description =
      unidrv::GpdDescription::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (description.MaxCopies() == 0) abort();
  for (const unidrv::CoreFeature& feature : description.Features()) {
    if (feature.keyword.empty() || feature.options.empty() || feature.defaultOption >= feature.options.size()) abort();
    const unidrv::CoreFeature* found = description.Find(feature.keyword);
    if (found == nullptr || found->keyword != feature.keyword) abort();
  }
  return 0;
}
