// What the files of a driver package hold, checked before any printer is moved to it: the data
// cabinet opens and holds the product data file the driver reads, that file is whole and has the
// tables the driver builds its feature model from, and the printer description offers every
// resolution the product data offers (a job at one it lacks would fail at the printer's first page).
#pragma once

#include <string>

class DriverPackageContents {
 public:
  // The fault in words for the person, naming the file ("its data file LX44.ZDF in QXI41LX.CAB is
  // damaged: ..."); empty when the contents are sound. The names are those the package's INI file
  // gives; a missing file or entry is the caller's to report first.
  static std::string Problem(const std::string& folder, const std::u16string& cabinet, const std::u16string& dataFile,
                             const std::u16string& description);
};
