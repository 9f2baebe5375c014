// Whether a read of the product data failed on this thread since the watch was made. Many a reader
// takes a failed read for the end of its rows and its setting for the default: a caller that builds
// something whole from many reads makes a watch first and asks it at the end.
#pragma once

#include <cstdint>

class FailedReadWatch {
 public:
  FailedReadWatch();

  [[nodiscard]] bool Failed() const;
  // Whether a query made on this thread since the watch was made named a table or column the data
  // file lacks. Such a query has no rows and fails no read (a reader may ask for what an older
  // file lacks), but a caller that checks a file against the driver asks.
  [[nodiscard]] bool NamedWhatTheFileLacks() const;

  // Said by the data file's access when a query names what the file lacks.
  static void NoteQueryNamingWhatTheFileLacks();

 private:
  uint64_t m_failedReadsBefore;
  uint64_t m_lackingNamedBefore;
};
