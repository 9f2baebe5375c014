#include "common/data/FailedReadWatch.h"

#include "common/data/DatabaseStatement.h"

FailedReadWatch::FailedReadWatch() : m_failedReadsBefore(DatabaseStatement::FailedReads()) {}

bool FailedReadWatch::Failed() const { return DatabaseStatement::FailedReads() != m_failedReadsBefore; }
