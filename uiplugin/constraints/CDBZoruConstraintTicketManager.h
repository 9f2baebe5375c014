// The reader of the data file's constraint tables: which constraints each feature's preconditions
// name, and one constraint's preconditions and actions. Every query runs on the calling thread's
// data-file connection.
#pragma once

#include <windows.h>

#include "common/tickets/CZoruTicketManager.h"

class CZoruConstraintManager;

class CDBZoruConstraintTicketManager : public CZoruTicketManager {
 public:
  // Opens the data file on the calling thread's connection; ZORU_FAILURE for a null path or a file
  // that does not open.
  [[nodiscard]] DWORD SetTicket(LPCWSTR dataFilePath) override;
  // Fills the manager's feature lists afresh.
  [[nodiscard]] DWORD EnumConstraints(CZoruConstraintManager* manager);
  void EnumPreconditionDetails(DWORD constraintId, CZoruConstraintManager* manager);
  [[nodiscard]] DWORD EnumActionDetails(DWORD constraintId, CZoruConstraintManager* manager);
};
