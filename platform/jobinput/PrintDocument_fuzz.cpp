// Fuzzing every job format: whatever the input, reading it and playing a band of each page at a
// printer's resolution stays within the limits it was read with, and within the time and memory
// scripts/fuzz gives each input (fuzzseeds/PrintDocument.options). The limits are a tenth of those
// `ocelctl print` reads with: the same checks refuse what goes beyond them, and an input that
// reaches them (a pattern of patterns filling a page with millions of tiles) takes seconds rather
// than a minute under the sanitizers. The seeds are small hostile shapes that repeat themselves:
// patterns of patterns, forms drawing forms, deep clips, long paths.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DocumentPromises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  standin::OpenOptions options;
  options.maxPages /= 10;
  options.maxImagePixels /= 10;
  options.maxDocumentImagePixels /= 10;
  options.maxRecordsPerPage /= 10;
  options.maxPointsPerPage /= 10;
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
