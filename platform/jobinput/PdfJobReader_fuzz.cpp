// Fuzzing the PDF reader: a damaged, cut-off or hostile file ends with a message within the
// limits; a readable one gives pages that keep the readers' promises and play.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DocumentPromises.h"
#include "PdfJobReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const standin::OpenOptions options = jobinputpromises::SmallLimits();
  PictureBudget budget(options);
  std::vector<standin::Page> pages;
  std::string error;
  const bool read =
      PdfJobReader(options, budget).Read(std::string_view(reinterpret_cast<const char*>(data), size), pages, error);
  jobinputpromises::CheckRead(read, error, std::move(pages), options);
  return 0;
}
