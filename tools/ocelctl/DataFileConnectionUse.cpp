/*
 * Counts live objects per thread, so each must be destroyed on the thread that constructed it.
 */
#include "tools/ocelctl/DataFileConnectionUse.h"

#include "common/data/Database.h"

namespace {

thread_local int t_uses = 0;

}  // namespace

DataFileConnectionUse::DataFileConnectionUse() { ++t_uses; }

DataFileConnectionUse::~DataFileConnectionUse() {
  if (--t_uses == 0) Database::RemoveAndCloseConnection();
}

int DataFileConnectionUse::OnThisThread() { return t_uses; }
