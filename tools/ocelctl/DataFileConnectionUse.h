// One use of the calling thread's data-file connection by an object of the tool (a printer's
// settings model, a printer opened with its data file): the connection is closed when the last use
// on the thread ends, so that the next command reads the data file it names afresh, and never
// under another use that still reads through it. A command may then build a second model of a
// printer beside its own and go on with the first once the second ends.
#pragma once

class DataFileConnectionUse {
 public:
  DataFileConnectionUse();
  ~DataFileConnectionUse();
  DataFileConnectionUse(const DataFileConnectionUse&) = delete;
  DataFileConnectionUse& operator=(const DataFileConnectionUse&) = delete;

  // The uses alive on the calling thread.
  static int OnThisThread();
};
