// Whether the data file could not be made on this thread since the watch was made, and why. The
// roads above the data file see only a feature model that cannot be built: a caller that builds one
// makes a watch first and, when the build fails, names the cause (a full disk, a damaged cabinet).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "common/zdf/DataFileDefect.h"

class ExtractionFailureWatch {
 public:
  enum class Cause {
    None,
    CabinetUnreadable,  // the driver's cabinet is missing, cut short or damaged
    MemberMissing,      // the cabinet does not hold the data file
    DataFileUnwritten,  // the data file could not be written into the temporary folder
    DataFileUnusable,   // the data file taken out is not one the driver can use
  };
  struct Failure {
    Cause cause = Cause::None;
    // The error the platform gave; 0 for an unusable data file.
    DWORD error = 0;
    std::u16string cabinet;
    std::u16string member;
    // Where the data file was to be written.
    std::u16string destination;
    // What makes the data file unusable ("it has no table PRODUCT_DATA the driver reads").
    DataFileDefect fault;
  };

  ExtractionFailureWatch();

  // The last failure since the watch was made; cause None when there was none.
  [[nodiscard]] Failure Last() const;

  // Said by the data file's acquisition when making the data file failed.
  static void Record(Failure failure);

 private:
  uint64_t m_failuresBefore;
};
