// The printer description as any bytes: every feature read has a keyword and options with an entry
// map each, its default is one of them, the copies and master units are positive, each keyword
// finds a feature of that keyword, a command's callback id is below 2^31, and the paper list made
// of it holds only papers with a size.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "CorePaperList.h"
#include "GpdDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto description = unidrv::GpdDescription::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (description.MaxCopies() == 0 || description.MasterUnitsX() <= 0 || description.MasterUnitsY() <= 0) abort();
  for (const unidrv::CoreFeature& feature : description.Features()) {
    if (feature.keyword.empty() || feature.options.empty() || feature.defaultOption >= feature.options.size() ||
        feature.optionEntries.size() != feature.options.size()) {
      abort();
    }
    const unidrv::CoreFeature* found = description.Find(feature.keyword);
    if (found == nullptr || found->keyword != feature.keyword) abort();
  }
  const unidrv::CoreCommand* copies = description.FindCommand("CmdCopies");
  if (copies != nullptr && (copies->name != "CmdCopies" || copies->callbackId > 0x7FFFFFFF)) abort();
  const unidrv::CorePaperList papers = unidrv::CorePaperList::From(description);
  for (const unidrv::CorePaper& paper : papers.Papers()) {
    if (paper.size.cx <= 0 || paper.size.cy <= 0) abort();
  }
  for (const unidrv::CoreResolution& resolution : papers.Resolutions()) {
    if (resolution.x <= 0 || resolution.y <= 0) abort();
  }
  return 0;
}
