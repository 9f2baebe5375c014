// Whether a read of the product data failed on this thread since the watch was made. Many a reader
// takes a failed read for the end of its rows and its setting for the default: a caller that builds
// something whole from many reads makes a watch first and asks it at the end.
#pragma once

#include <cstdint>

class FailedReadWatch {
 public:
  FailedReadWatch();

  [[nodiscard]] bool Failed() const;

 private:
  uint64_t m_failedReadsBefore;
};
