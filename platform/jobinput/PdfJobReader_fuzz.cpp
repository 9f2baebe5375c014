// Fuzzing the PDF reader: a damaged, cut-off or hostile file ends with a message within the
// limits; a readable one gives pages that keep the readers' promises and play.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DocumentPromises.h"
#include "PdfJobReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const standin::OpenOptions options = jobinputpromises::SmallLimits();
  std::string error;
  const auto document = PdfJobReader::Read(std::string_view(reinterpret_cast<const char*>(data), size), options, error);
  if (document == nullptr) {
    jobinputpromises::Require(!error.empty());
    return 0;
  }
  jobinputpromises::CheckDocument(*document, options, jobinputpromises::PlayBand{});
  return 0;
}
