// Fuzzing the job text form: a message for a line it does not understand, or pages that keep the
// readers' promises and play. Picture files may not be named (no folder is given).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DocumentPromises.h"
#include "TextJobReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const standin::OpenOptions options = jobinputpromises::SmallLimits();
  PictureBudget budget(options);
  std::vector<standin::Page> pages;
  std::string error;
  const bool read = TextJobReader("", options, budget)
                        .Read(std::string_view(reinterpret_cast<const char*>(data), size), pages, error);
  jobinputpromises::CheckRead(read, error, std::move(pages), options);
  return 0;
}
