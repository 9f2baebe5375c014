// The sample printer's product data file with hostile rows: the input changes values of the rows
// of any table the driver reads (ids, sizes, texts, nulls, values of the wrong type, overlong
// texts, duplicated and deleted rows), all bound as parameters to a fresh copy of the file. Then
// everything that reads the file runs: the check of the file, the product data, the paper and
// input-source tables, the default settings block, and the feature model built from it with its
// constraints, selections and the settings block written back.
// Whatever the rows hold, nothing reads or writes out of bounds, a settings block the model writes
// is whole, and every option the model lists answers with a terminated name.
//
// Input: up to 8 changes, each [0] kind (update, copy a row with one value changed, delete),
// [1] table, [2] column, [3] row (each modulo what the file has), then the value: [4] its kind
// (null, integer of 1, 4 or 8 bytes, real, text, blob, a repeated character of up to 16 KiB) and
// its bytes. Then selections of the model: pairs of bytes naming a feature and an option by
// position.
#include <sqlite3.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "SamplePrinterFuzzSupport.h"
#include "common/data/Database.h"
#include "common/devmode/CZoruPrintOemCommon.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruConcreteFeatureTicketMgr.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "common/zdf/CZDFManager.h"
#include "standin/Paths.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/CZoruDevmode.h"
#include "uiplugin/model/IZoruSnapShot.h"

namespace {

using samplefuzz::Check;
using samplefuzz::InputReader;

constexpr size_t kMaxChanges = 8;
constexpr size_t kMaxSelections = 6;

struct Table {
  std::string name;
  std::vector<std::string> columns;
};

struct Environment {
  HANDLE printer = nullptr;
  WCHAR dataFile[MAX_PATH] = {};
  std::string hostPath;
  std::string pristine;
  std::vector<Table> tables;
};

std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Table> TablesOf(sqlite3* db) {
  std::vector<Table> tables;
  sqlite3_stmt* names = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                     -1, &names, nullptr);
  while (sqlite3_step(names) == SQLITE_ROW) {
    tables.push_back({reinterpret_cast<const char*>(sqlite3_column_text(names, 0)), {}});
  }
  sqlite3_finalize(names);
  for (Table& table : tables) {
    sqlite3_stmt* columns = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA table_info(" + Quoted(table.name) + ")").c_str(), -1, &columns, nullptr);
    while (sqlite3_step(columns) == SQLITE_ROW) {
      table.columns.push_back(reinterpret_cast<const char*>(sqlite3_column_text(columns, 1)));
    }
    sqlite3_finalize(columns);
  }
  return tables;
}

const Environment& Sample() {
  static const Environment environment = [] {
    Environment made;
    made.printer = samplefuzz::SamplePrinter();
    CPrinterService service(made.printer);
    Check(service.Initialize() && service.DWGetZDFPath(made.dataFile) == 0);
    Check(CZDFManager::IsUsableDataFile(made.dataFile));
    Database::RemoveAndCloseConnection();
    made.hostPath = standin::HostPath(made.dataFile);
    made.pristine = ReadHostFile(made.hostPath);
    Check(!made.pristine.empty());
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(made.hostPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
    made.tables = TablesOf(db);
    sqlite3_close(db);
    Check(!made.tables.empty());
    return made;
  }();
  return environment;
}

// Binds the input's next value as parameter 1.
void BindValue(sqlite3_stmt* statement, InputReader& input) {
  switch (input.Take<uint8_t>() % 8) {
    case 0:
      sqlite3_bind_null(statement, 1);
      break;
    case 1:
      sqlite3_bind_int(statement, 1, input.Take<int8_t>());
      break;
    case 2:
      sqlite3_bind_int(statement, 1, input.Take<int32_t>());
      break;
    case 3:
      sqlite3_bind_int64(statement, 1, input.Take<int64_t>());
      break;
    case 4:
      sqlite3_bind_double(statement, 1, input.Take<double>());
      break;
    case 5: {
      const std::string text = input.Bytes();
      sqlite3_bind_text(statement, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    case 6: {
      const std::string blob = input.Bytes();
      sqlite3_bind_blob(statement, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const char repeated = input.Take<char>();
      const std::string text((input.Take<uint8_t>() + 1) * 64, repeated);
      sqlite3_bind_text(statement, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

void Run(sqlite3* db, const std::string& sql, InputReader* value, sqlite3_int64 row) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return;
  }
  if (value != nullptr) BindValue(statement, *value);
  const int rowIndex = sqlite3_bind_parameter_index(statement, "?2");
  if (rowIndex > 0) sqlite3_bind_int64(statement, rowIndex, row);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
}

sqlite3_int64 RowCount(sqlite3* db, const std::string& table) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_int64 count = 0;
  if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    count = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  return count;
}

// A fresh copy of the data file with the input's changes.
void WriteChangedDataFile(const Environment& sample, InputReader& input) {
  {
    std::ofstream out(sample.hostPath, std::ios::binary | std::ios::trunc);
    out.write(sample.pristine.data(), static_cast<std::streamsize>(sample.pristine.size()));
    Check(out.good());
  }
  sqlite3* db = nullptr;
  Check(sqlite3_open_v2(sample.hostPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
  const size_t changes = input.Take<uint8_t>() % (kMaxChanges + 1);
  for (size_t change = 0; change < changes && !input.AtEnd(); ++change) {
    const uint8_t kind = input.Take<uint8_t>() % 3;
    const Table& table = sample.tables[input.Take<uint8_t>() % sample.tables.size()];
    const std::string column = Quoted(table.columns[input.Take<uint8_t>() % table.columns.size()]);
    const std::string name = Quoted(table.name);
    const sqlite3_int64 rows = RowCount(db, name);
    const sqlite3_int64 row = rows > 0 ? input.Take<uint8_t>() % rows : 0;
    const std::string nth = "(SELECT rowid FROM " + name + " ORDER BY rowid LIMIT 1 OFFSET ?2)";
    if (kind == 0) {
      Run(db, "UPDATE " + name + " SET " + column + " = ?1 WHERE rowid = " + nth, &input, row);
    } else if (kind == 1) {
      // A copy of the row with one value changed; a copy whose key is taken replaces that row.
      Run(db, "DROP TABLE IF EXISTS temp.changed", nullptr, 0);
      Run(db, "CREATE TEMP TABLE changed AS SELECT * FROM " + name + " WHERE rowid = " + nth, nullptr, row);
      Run(db, "UPDATE temp.changed SET " + column + " = ?1", &input, 0);
      Run(db, "INSERT OR REPLACE INTO " + name + " SELECT * FROM temp.changed", nullptr, 0);
    } else {
      Run(db, "DELETE FROM " + name + " WHERE rowid = " + nth, nullptr, row);
    }
  }
  Check(sqlite3_close(db) == SQLITE_OK);
}

bool IsTerminated(const WCHAR* text, size_t chars) { return std::find(text, text + chars, 0) != text + chars; }

void ReadTables(const Environment& sample) {
  CZDFManager::IsUsableDataFile(sample.dataFile);
  CZoruProductDataTicketMgr productData;
  if (productData.DWSetTicket(sample.dataFile, Database::GetInstance()) == 0) {
    int productType = 0;
    // Any answer will do: the fuzzer looks for bad accesses.
    static_cast<void>(productData.GetProductType(&productType));
    std::string value;
    for (int key = 0; key <= 32; ++key) static_cast<void>(productData.GetProductDataValue(key, value));
  }
  CZoruProductDataTicketMgr::getPrinterUtilityType(sample.dataFile);

  Check(Database::GetInstance()->zorudb_open(sample.dataFile) == 0);
  CZoruPaperSizeTicketMgr papers(sample.printer);
  papers.LoadPaperDetails();
  for (const auto& [optionId, paper] : papers.GetPaperDetailsList()) {
    Check(IsTerminated(paper.wszName, MAX_PATH));
    WCHAR name[MAX_PATH] = {};
    _PAPERDETAILS found{};
    if (papers.GetPaperNameForDimensions(paper.dwLength, paper.dwWidth, name, &found) == 0) {
      Check(IsTerminated(name, MAX_PATH));
    }
  }
  DWORD limits[4] = {};
  papers.GetCustomPaperLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
  DWORD widths[CZoruPaperSizeTicketMgr::RollWidthCount] = {};
  DWORD count = 0;
  papers.GetRollWidthsForMaxWidth(widths, &count);
  Check(count <= CZoruPaperSizeTicketMgr::RollWidthCount);

  CZoruConcreteFeatureTicketMgr features;
  if (features.SetTicket(sample.dataFile) == 0) {
    DWORD inputCount = 0;
    std::vector<_TMediaInfo> inputs;
    // Any answer will do: the fuzzer looks for bad accesses.
    static_cast<void>(features.getInputSourceDetailsFromOptionID(&inputCount, inputs));
    for (const _TMediaInfo& input : inputs) {
      WCHAR name[MAX_PATH] = {};
      if (features.DWGetPaperSourceString(static_cast<DWORD>(input.lInputSourceOptionId), name) == 0) {
        Check(IsTerminated(name, MAX_PATH));
      }
    }
    std::map<DWORD, DWORD> rollWidths;
    features.GetSupportedRollWidths(rollWidths);
  }
}

// A devmode of the public part and the plug-in's block, the block the data file's default.
class DefaultDevmode {
 public:
  explicit DefaultDevmode(HANDLE printer) : m_bytes(sizeof(DEVMODEW) + sizeof(_TPrivateDm), 0) {
    Devmode()->dmSize = sizeof(DEVMODEW);
    Devmode()->dmDriverExtra = sizeof(_TPrivateDm);
    InitializeEmptyPrivateDm(Block());
    OEMDMPARAM request{};
    request.cbSize = sizeof(request);
    request.hPrinter = printer;
    request.pOEMDMOut = Block();
    request.cbBufSize = sizeof(_TPrivateDm);
    // Rows that make no default block fail here and leave the block empty, which the rest still reads.
    static_cast<void>(CZoruPrintOemCommon().DWReportDefaultDevmode(&request));
    // Rows without a default devmode leave it empty, which the rest still reads.
    static_cast<void>(CZoruDevmode().retrievePublicDevmode(Devmode(), printer));
    // The public part read from the file carries its own sizes; this devmode's are the ones above.
    Devmode()->dmSize = sizeof(DEVMODEW);
    Devmode()->dmDriverExtra = sizeof(_TPrivateDm);
  }
  DEVMODEW* Devmode() { return reinterpret_cast<DEVMODEW*>(m_bytes.data()); }
  _TPrivateDm* Block() { return reinterpret_cast<_TPrivateDm*>(m_bytes.data() + sizeof(DEVMODEW)); }

 private:
  std::vector<BYTE> m_bytes;
};

void CheckOptions(IZoruSnapShot* snapshot, DWORD featureId) {
  for (DWORD position = 0; position < snapshot->GetOptionCount(featureId); ++position) {
    DWORD optionId = 0;
    if (snapshot->GetOptionInfo(position, featureId, &optionId, nullptr, nullptr, nullptr, nullptr) != 0) continue;
    _ZORU_OPTION record{};
    if (snapshot->GetOptionInfo(featureId, optionId, &record) != 0) continue;
    Check(IsTerminated(record.wchDisplayName, ZORU_TEXT_CHARS) && IsTerminated(record.wchOptionName, ZORU_TEXT_CHARS));
  }
}

void BuildModel(const Environment& sample, InputReader& input) {
  DefaultDevmode devmode(sample.printer);
  DevmodeModelBridge bridge;
  if (!bridge.Build(sample.printer, CZoruConfigController::ModePropertySheets, true)) return;
  // Rows that make the default block unreadable leave the model's defaults, which the rest still reads.
  static_cast<void>(bridge.Load(devmode.Devmode(), devmode.Block(), 0));
  IZoruSnapShot* snapshot = bridge.Snapshot();
  std::list<DWORD> stored;
  // A list to fill is always answered.
  static_cast<void>(snapshot->GetStoredFeatureIDs(&stored));
  const std::vector<DWORD> features(stored.begin(), stored.end());
  for (DWORD featureId : features) {
    if (snapshot->IsFeaturePresent(featureId)) CheckOptions(snapshot, featureId);
  }
  // Selections as a person makes them, the constraints running after each.
  for (size_t selection = 0; selection < kMaxSelections && !input.AtEnd() && !features.empty(); ++selection) {
    DWORD featureId = features[input.Take<uint8_t>() % features.size()];
    const DWORD options = snapshot->GetOptionCount(featureId);
    const uint8_t position = input.Take<uint8_t>();
    DWORD optionId = 0;
    if (options == 0 ||
        snapshot->GetOptionInfo(position % options, featureId, &optionId, nullptr, nullptr, nullptr, nullptr) != 0) {
      continue;
    }
    // Options the rows make refused are answered as the model answers them: what is asked is that it stands.
    static_cast<void>(snapshot->SetUserSelectedOption(&featureId, &optionId));
    CZoruConfigController& controller = *bridge.Controller();
    // Any answer will do: the fuzzer looks for bad accesses.
    static_cast<void>(controller.OnNotify(featureId, 1));
    DWORD refresh = 0;
    static_cast<void>(controller.OnNotifyPost(featureId, &refresh, 1, 1));
  }
  if (bridge.StoreBlock(devmode.Block())) Check(CZoruPrintOemCommon::IsBlockIntact(devmode.Block()));
}

}  // namespace

// The environment is made with the first input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Environment& sample = Sample();
  InputReader input(data, size);
  // The connection of the last input still holds the file of its time.
  Database::RemoveAndCloseConnection();
  WriteChangedDataFile(sample, input);
  ReadTables(sample);
  BuildModel(sample, input);
  Database::RemoveAndCloseConnection();
  return 0;
}
