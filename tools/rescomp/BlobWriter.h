// Lays a module's resources out as one resource blob and writes it as a C++ source that places
// the blob in the module's resource section.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/rescomp/ResourceSet.h"

namespace rescomp {

class BlobWriter {
 public:
  static std::vector<uint8_t> Build(const ResourceSet& set);
  static void WriteSource(std::ostream& out, const std::vector<uint8_t>& blob, const std::string& scriptName);
};

}  // namespace rescomp
