/*
 * Each watch copies two per-thread counters when made and later compares them for a difference.
 * Nothing is reset, so watches on one thread can overlap without disturbing each other.
 */
#include "common/data/FailedReadWatch.h"

#include "common/data/DatabaseStatement.h"

namespace {

thread_local uint64_t t_queriesNamingWhatTheFileLacks = 0;

}  // namespace

FailedReadWatch::FailedReadWatch()
    : m_failedReadsBefore(DatabaseStatement::FailedReads()), m_lackingNamedBefore(t_queriesNamingWhatTheFileLacks) {}

bool FailedReadWatch::Failed() const { return DatabaseStatement::FailedReads() != m_failedReadsBefore; }

bool FailedReadWatch::NamedWhatTheFileLacks() const { return t_queriesNamingWhatTheFileLacks != m_lackingNamedBefore; }

void FailedReadWatch::NoteQueryNamingWhatTheFileLacks() { ++t_queriesNamingWhatTheFileLacks; }
