// Test support, included only by test and fuzzing programs: a printer's paper lists as
// DeviceCapabilitiesW would give them.
#pragma once

#include <cstring>
#include <vector>

#include "filterui/PrivateModeReplies.h"

namespace filtertest {

class FakePaperQuery : public IFilterPaperQuery {
 public:
  std::vector<POINT> sizes;
  std::vector<WORD> indices;
  bool failSizes = false;
  bool failIndices = false;
  int Query(WORD capability, void* output) override {
    if (capability == DC_PAPERSIZE) return Answer(sizes, failSizes, output);
    if (capability == DC_PAPERS) return Answer(indices, failIndices, output);
    return -1;
  }

 private:
  template <typename T>
  static int Answer(const std::vector<T>& list, bool fail, void* output) {
    if (fail) return -1;
    if (output != nullptr && !list.empty()) std::memcpy(output, list.data(), list.size() * sizeof(T));
    return static_cast<int>(list.size());
  }
};

}  // namespace filtertest
