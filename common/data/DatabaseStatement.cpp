#include "common/data/DatabaseStatement.h"

// The caller finalizes the statement through its connection, which may keep it for the next query
// of its text. One still held here was passed over by a failure on its way (a row reader out of
// memory): finalized now, or its connection could never close.
DatabaseStatement::~DatabaseStatement() {
  if (m_pStmt != nullptr) sqlite3_finalize(m_pStmt);
}
