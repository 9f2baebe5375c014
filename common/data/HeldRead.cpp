/*
 * Ties a read hold to a scope, handing BeginHeldRead's result back to EndHeldRead.
 */
#include "common/data/HeldRead.h"

#include "common/data/Database.h"

HeldRead::HeldRead() : m_database(Database::GetInstance()) {
  if (m_database != nullptr) m_begun = m_database->BeginHeldRead();
}

HeldRead::~HeldRead() {
  if (m_database != nullptr) m_database->EndHeldRead(m_begun);
}
