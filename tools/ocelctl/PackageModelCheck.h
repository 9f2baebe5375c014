// Whether a driver package builds the feature model its printers would get, asked before the
// package replaces anything: the package is installed in a system root of its own, in a process of
// its own, with one printer on it, whose model is built as "options" builds it (the constraints run
// once as the printing preferences run them, the default settings loaded). Nothing of it outlives
// the trial; the user's root is not touched. A package whose files are as they were when it built
// its model in this process is not tried again.
#pragma once

#include <string>

#include "products/driver/DriverPackage.h"

class PackageModelCheck {
 public:
  // DriverPackage's model trial of the package in the folder.
  static DriverPackage::Trial TryOut(const std::string& folder);
};
