// Fuzzing the PNG and JPEG decoders through the picture job: a damaged picture ends with a
// message, a good one within the budget becomes a page that keeps the promises and plays.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DocumentPromises.h"
#include "PictureJobReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const standin::OpenOptions options = jobinputpromises::SmallLimits();
  PictureBudget budget(options);
  std::vector<standin::Page> pages;
  std::string error;
  const bool read = PictureJobReader::Read(std::string_view(reinterpret_cast<const char*>(data), size), options, budget,
                                           pages, error);
  jobinputpromises::CheckRead(read, error, std::move(pages), options);
  return 0;
}
