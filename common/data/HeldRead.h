// While it lives, the calling thread's connection reads the data file as one transaction: the few
// hundred queries of a model's build lock the file once, rather than each query locking it,
// looking for a journal, reading its size and change counter and unlocking it again. The queries
// also see one state of the file. Holds may nest; the outermost one ends the transaction.
#pragma once

#include <sqlite3.h>

class Database;

class HeldRead {
 public:
  // Holds the read on the calling thread's connection as it stands (open on the data file).
  HeldRead();
  ~HeldRead();
  HeldRead(const HeldRead&) = delete;
  HeldRead& operator=(const HeldRead&) = delete;

 private:
  Database* m_database = nullptr;
  sqlite3* m_begun = nullptr;
};
