// The reader of the data file's capability tables: for the features that a mode selects, the
// basic row (CAP_FEATURES_INFO), the options (CAP_OPTIONS_INFO with PC_OPTION), the UI row, the
// PrintSchema names (PC_FEATURE) and the tree-view options (CAP_TREEVIEW_INFO), each turned into
// the snapshot's record and handed to the controller that owns the manager, or straight into the
// controller's snapshot. Every query runs on the calling thread's data-file connection.
#pragma once

#include <windows.h>

#include <list>
#include <string>

#include "common/tickets/CZoruTicketManager.h"
#include "uiplugin/capability/IZoruCapabilitySink.h"

class Database;
class DatabaseStatement;

class CDBCapabilityTicketManager : public CZoruTicketManager {
 public:
  // Information kinds of BuildFeatureQuery.
  static constexpr DWORD QueryBasic = 3;
  static constexpr DWORD QueryUI = 4;
  static constexpr DWORD QueryPrintSchema = 6;
  static constexpr DWORD QueryTreeView = 8;
  // Region kinds of the region pair {geographic id, region kind}.
  static constexpr DWORD RegionUnitedStates = 1;
  static constexpr DWORD RegionOther = 2;

  // Records go to the sink, the controller that owns the manager.
  explicit CDBCapabilityTicketManager(IZoruCapabilitySink* sink);
  ~CDBCapabilityTicketManager() override;

  // Keeps the path (cut to 259 characters) and opens the data file on the calling thread's
  // connection; ZORU_FAILURE when it does not open.
  [[nodiscard]] DWORD SetTicket(LPCWSTR dataFilePath) override;
  // The controller argument names the caller's controller; a null one is refused.
  [[nodiscard]] DWORD fillFeatureBasicInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds, DWORD mode,
                                           DWORD* regionPair) override;
  [[nodiscard]] DWORD fillFeatureUIInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                        DWORD mode) override;
  [[nodiscard]] DWORD fillFeaturePTPCInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                          DWORD mode) override;
  [[nodiscard]] DWORD fillTreeViewFeatureInfo(CZoruConfigController* controller, std::list<DWORD>* featureIds,
                                              DWORD mode) override;

  // The SELECT text of one information kind for the features of a mode; empty for modes 2 and 3
  // with an empty list.
  static std::string BuildFeatureQuery(DWORD kind, const std::list<DWORD>* featureIds, DWORD mode);
  // The options of one feature, each handed to the sink; the last row's result, ZORU_FAILURE
  // without rows.
  [[nodiscard]] DWORD fillOptionDetails(DWORD featureId);

  LPCWSTR Path() const { return m_wcsPath; }

 private:
  // Prepares the text, hands each row to the reader, finalizes; the last row's result, or
  // ZORU_FAILURE when there was no row.
  template <typename ReadRow>
  // With a parameter name, the query's parameter of that name is bound to value first.
  [[nodiscard]] DWORD ForEachRow(const std::string& query, LPCWSTR method, ReadRow&& readRow,
                                 const char* parameter = nullptr, int value = 0);
  bool CheckController(const CZoruConfigController* controller, LPCWSTR method);

  IZoruCapabilitySink* m_pSink;
  WCHAR m_wcsPath[MAX_PATH] = {};
};
