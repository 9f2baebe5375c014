#include "common/data/DatabaseStatement.h"

// The statement itself belongs to the caller, who finalizes it; only the column map goes here.
DatabaseStatement::~DatabaseStatement() { m_columnIndexes.clear(); }
