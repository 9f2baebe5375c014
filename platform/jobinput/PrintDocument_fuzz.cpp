// Fuzzing every job format at the limits `ocelctl print` reads with (10,000 pages, 2,000,000
// drawing calls and 20,000,000 path points a page): whatever the input, reading it and playing a
// band of each page at a printer's resolution stays within the time and memory scripts/fuzz gives
// each input (fuzzseeds/PrintDocument.options). The seeds are small hostile shapes that repeat
// themselves: patterns of patterns, forms drawing forms, deep clips, long paths.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DocumentPromises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const standin::OpenOptions options;
  std::string error;
  const auto document = standin::PrintDocument::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                                          "", error, options);
  if (document == nullptr) {
    jobinputpromises::Require(!error.empty());
    return 0;
  }
  jobinputpromises::CheckDocument(*document, options, jobinputpromises::PlayBand{300, 1024, 128});
  return 0;
}
