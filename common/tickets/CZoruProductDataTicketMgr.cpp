/*
 * Reads the PRODUCT_DATA table into an array indexed by key and answers typed questions from it.
 * The public getters go through GetProductDataValue, which loads the table on first use and keeps
 * it for the life of the object. The table is read from the calling thread's open data file, so a
 * file must be open before the first question, through DWSetTicket or elsewhere. A failed load is
 * reported and tried again by the next question.
 */
#include "common/tickets/CZoruProductDataTicketMgr.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "common/data/Database.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

// The values of keys 10 and 11 are set by the code after loading, not taken from the table.
constexpr int kKeyTolerance = 10;
constexpr int kKeyOffset = 11;
constexpr int kKeyProductType = 1;
constexpr int kKeyAttribute9 = 9;
constexpr int kKeyAttribute18 = 18;

// Guards each index into m_values, both for keys read from the file and for keys passed by
// callers.
bool IsKeyInRange(int key) { return key >= 0 && key < CZoruProductDataTicketMgr::KeyCount; }

// The leading decimal number of a value (0 without one), as atoi reads it, but defined for any
// text of the data file: a number beyond int's range is clamped.
int LeadingInt(const std::string& text) {
  return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

}  // namespace

CZoruProductDataTicketMgr::CZoruProductDataTicketMgr() = default;

CZoruProductDataTicketMgr::~CZoruProductDataTicketMgr() {
  for (std::string& value : m_values) value.clear();
}

// Opens the file but leaves loaded values as they are. Call it before the first question, because
// an object that has loaded does not read the new file.
DWORD CZoruProductDataTicketMgr::DWSetTicket(LPCWSTR dataFilePath, Database* database) {
  if (database == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruProductDataTicketMgr::DWSetTicket", __LINE__, u"GetInstance failed");
    return ZORU_FAILURE;
  }
  if (database->zorudb_open(dataFilePath) != SQLITE_OK) {
    ZLogMessage(LogLevel::Error, u"CZoruProductDataTicketMgr::DWSetTicket", __LINE__, u"Could not open database %s.",
                dataFilePath);
    return ZORU_FAILURE;
  }
  return ZORU_SUCCESS;
}

DWORD CZoruProductDataTicketMgr::GetProductDataInfoAndFillArray() {
  Database* database = Database::GetInstance();
  if (database == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruProductDataTicketMgr::GetProductDataInfoAndFillArray", __LINE__,
                u"GetInstance failed");
    return ZORU_FAILURE;
  }
  DatabaseStatement statement;
  int result = database->prepareStatement("SELECT KeyID, KeyValue FROM PRODUCT_DATA", statement);
  if (result == SQLITE_OK) {
    // The result of the last step survives the loop: SQLITE_DONE after the final row, or the error
    // that stopped the reading. A failed prepare skips the loop and reaches the same check.
    while ((result = statement.Step()) == SQLITE_ROW) {
      const int key = database->zorudb_column_int(statement, "KeyID");
      if (!IsKeyInRange(key)) continue;
      const char* value = database->zorudb_column_text(statement, "KeyValue");
      // A null value is stored as empty text, and a repeated key keeps the row read last.
      m_values[key] = value != nullptr ? value : "";
    }
  }
  database->zorudb_finalize_stmt(statement);
  // A table that could not be read is not loaded: every key would answer empty until the end.
  if (result != SQLITE_DONE) {
    ZLogMessage(LogLevel::Error | LogCategory::SQLQueries, u"CZoruProductDataTicketMgr::GetProductDataInfoAndFillArray",
                __LINE__, u"Reading PRODUCT_DATA failed; error = %d", result);
    return ZORU_FAILURE;
  }
  // Moved in from whole strings: GCC 12's release optimiser misreads a text copied into an element
  // of the array as an overlapping copy.
  m_values[kKeyTolerance] = std::string("2540");
  // Stored after the rows, like key 10 above, so it replaces whatever the table holds for this
  // key.
  m_values[kKeyOffset] = std::string("0");
  // Set only after a complete read. Rows stored before an error are not served, since the flag
  // stays false and the next question reads again.
  m_bLoaded = true;
  return ZORU_SUCCESS;
}

DWORD CZoruProductDataTicketMgr::EnsureLoaded() { return m_bLoaded ? ZORU_SUCCESS : GetProductDataInfoAndFillArray(); }

// A missing or out-of-range key is a success with empty text; failure is returned only when the
// table cannot be loaded, and value is then left alone.
DWORD CZoruProductDataTicketMgr::GetProductDataValue(int key, std::string& value) {
  const DWORD status = EnsureLoaded();
  if (status != ZORU_SUCCESS) return status;
  value = IsKeyInRange(key) ? m_values[key] : std::string();
  return ZORU_SUCCESS;
}

DWORD CZoruProductDataTicketMgr::GetProductType(int* productType) {
  std::string text;
  const DWORD status = GetProductDataValue(kKeyProductType, text);
  if (status != ZORU_SUCCESS) return status;
  if (productType == nullptr) return ZORU_FAILURE;
  // A missing key reads as an empty text, which has no digits: 0.
  *productType = LeadingInt(text);
  return ZORU_SUCCESS;
}

// Reads the full 64-bit number without the clamp to int; a missing key gives 0.
DWORD CZoruProductDataTicketMgr::DWGetProductDataKey9(LONGLONG* value) {
  std::string text;
  const DWORD status = GetProductDataValue(kKeyAttribute9, text);
  if (status != ZORU_SUCCESS || value == nullptr) return ZORU_FAILURE;
  *value = std::strtoll(text.c_str(), nullptr, 10);
  return ZORU_SUCCESS;
}

// Appends to values in the order of keys, so a caller that indexes from 0 must pass an empty
// vector. On a failure the values already appended stay, and a null key list is logged as -1.
DWORD CZoruProductDataTicketMgr::GetAttributesFromProductData(std::vector<std::string>& values, const int* keys,
                                                              int keyCount) {
  for (int i = 0; i < keyCount; ++i) {
    std::string value;
    if (keys == nullptr || GetProductDataValue(keys[i], value) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, u"CZoruProductDataTicketMgr::GetAttributesFromProductData", __LINE__,
                  u"Failed to retrieve key: %d", keys != nullptr ? keys[i] : -1);
      return ZORU_FAILURE;
    }
    values.push_back(value);
  }
  return ZORU_SUCCESS;
}

// Only the exact text "1" counts as set; "01" or "true" does not. A failed load writes false and
// also returns the failure.
DWORD CZoruProductDataTicketMgr::IsProductDataKeySet(int key, bool* isSet) {
  if (isSet == nullptr) return ZORU_FAILURE;
  std::string value;
  const DWORD status = GetProductDataValue(key, value);
  *isSet = status == ZORU_SUCCESS && value == "1";
  return status;
}

// The unnamed first argument has no effect. A failed load and a missing key both give 0, so the
// caller cannot tell them apart.
void CZoruProductDataTicketMgr::GetProductDataKey18(int, int* value) {
  if (value == nullptr) return;
  std::string text;
  *value = GetProductDataValue(kKeyAttribute18, text) == ZORU_SUCCESS ? LeadingInt(text) : 0;
}

int CZoruProductDataTicketMgr::getPrinterUtilityType(LPCWSTR dataFilePath) {
  constexpr int kUtilityTypeKey = 30;
  CZoruProductDataTicketMgr productData;
  // The printer's own data file, not whichever one the thread last opened.
  std::string value;
  // The tests run from left to right, so the file is opened before the value is read. A null or
  // empty path skips the open and uses the file the thread already has.
  if ((dataFilePath && *dataFilePath &&
       productData.DWSetTicket(dataFilePath, Database::GetInstance()) != ZORU_SUCCESS) ||
      productData.GetProductDataValue(kUtilityTypeKey, value) != ZORU_SUCCESS || value.empty()) {
    ZLogMessage(LogLevel::Error, u"CZoruProductDataTicketMgr::getPrinterUtilityType", __LINE__,
                u"PDKey_PUType (printer utility enum) mismatch");
    // The caller also gets 0 when the stored value itself reads as 0; only the log shows the
    // difference.
    return 0;
  }
  return LeadingInt(value);
}
