// Whether the data file could not be extracted on this thread since the watch was made, and why.
// The roads above the data file see only a feature model that cannot be built: a caller that
// builds one makes a watch first and, when the build fails, names the cause (a full disk, say).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class ExtractionFailureWatch {
 public:
  ExtractionFailureWatch();

  // The error of the last extraction that failed since the watch was made; 0 when none did.
  [[nodiscard]] DWORD Error() const;
  // The file it was to be written to.
  [[nodiscard]] std::u16string Destination() const;

  // Said by the data file's acquisition when writing the extracted file failed.
  static void Record(LPCWSTR destination, DWORD error);

 private:
  uint64_t m_failuresBefore;
};
