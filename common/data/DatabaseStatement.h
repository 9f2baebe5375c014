// One prepared query of the product data file: the SQLite statement and the positions of its
// result columns by name. Callers keep it on their stack, step it with sqlite3_step (SQLITE_ROW
// while rows remain) and finalize it through Database::zorudb_finalize_stmt before it goes; one that
// a failure carries past that is finalized as it goes.
#pragma once

#include <sqlite3.h>

#include <strings.h>

#include <cstdint>
#include <map>
#include <string>

#include "standin/Faults.h"

// Result-column names compare without case, as SQL names do. A reader's name is looked up as it
// is, with no string made for it: a model build reads tens of thousands of columns.
struct ColumnNameLess {
  using is_transparent = void;
  static const char* Text(const std::string& name) { return name.c_str(); }
  static const char* Text(const char* name) { return name; }
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return strcasecmp(Text(a), Text(b)) < 0;
  }
};

class DatabaseStatement {
 public:
  DatabaseStatement() = default;
  virtual ~DatabaseStatement();
  DatabaseStatement(const DatabaseStatement&) = delete;
  DatabaseStatement& operator=(const DatabaseStatement&) = delete;

  // SQLITE_ROW while a row is ready; a query the file has no table or column for has no rows, and
  // one that could not be prepared whole (out of memory, the file unreadable) fails its read.
  int Step() {
    const int stepped = m_unprepared                                       ? SQLITE_NOMEM
                        : standin::FailsNow(standin::FaultKind::kDataStep) ? SQLITE_IOERR
                                                                           : sqlite3_step(m_pStmt);
    if (ReadFailed(stepped)) NoteFailedRead();
    return stepped;
  }
  // Whether a step's result says the file could not be read, rather than that the rows ran out.
  // Call before finalizing: a query the file has no table for has no rows and fails no read.
  bool ReadFailed(int stepped) const {
    return (m_pStmt != nullptr || m_unprepared) && stepped != SQLITE_ROW && stepped != SQLITE_DONE;
  }
  // How many reads of the product data this thread could not make so far (FailedReadWatch asks).
  static uint64_t FailedReads() { return t_failedReads; }
  // Counts a read of the product data that failed through another statement than this class's.
  static void NoteFailedRead() { ++t_failedReads; }

  sqlite3_stmt* m_pStmt = nullptr;
  std::map<std::string, int, ColumnNameLess> m_columnIndexes;
  // Set while the statement is not prepared whole: its rows, if stepped, could not be read by name.
  bool m_unprepared = false;

 private:
  static inline thread_local uint64_t t_failedReads = 0;
};
