// Reader of the product's key/value table PRODUCT_DATA. The table is read once, on the first
// question, from the data file the calling thread has open; its values never change afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/tickets/CZoruTicketManager.h"

class Database;

class CZoruProductDataTicketMgr : public CZoruTicketManager {
 public:
  static constexpr int KeyCount = 31;

  CZoruProductDataTicketMgr();
  ~CZoruProductDataTicketMgr() override;

  // Opens the data file on the given thread instance: 0, or ZORU_FAILURE.
  [[nodiscard]] DWORD DWSetTicket(LPCWSTR dataFilePath, Database* database);
  // The key's value, empty when the table has no row for it or the key is outside 0 to 30;
  // 0, or the load's failure.
  [[nodiscard]] DWORD GetProductDataValue(int key, std::string& value);
  // Key 1 as a decimal number (0 without digits), written only when the table could be read; 0,
  // or ZORU_FAILURE.
  [[nodiscard]] DWORD GetProductType(int* productType);
  // Key 9 as a 64-bit number; 0, or ZORU_FAILURE when the table cannot be loaded.
  [[nodiscard]] DWORD DWGetProductDataKey9(LONGLONG* value);
  // Appends the value of each listed key in order; ZORU_FAILURE at the first key that cannot be
  // read (the values appended before it stay).
  [[nodiscard]] DWORD GetAttributesFromProductData(std::vector<std::string>& values, const int* keys, int keyCount);
  // True only when the key's value is exactly "1"; false for any other value, a missing key, or a
  // table that cannot be read, which alone answers ZORU_FAILURE (else 0).
  [[nodiscard]] DWORD IsProductDataKeySet(int key, bool* isSet);
  // Key 18 as a number, 0 when it cannot be read.
  void GetProductDataKey18(int ignored, int* value);

  // The printer-utility type (key 30 as a decimal number), 0 when the key cannot be read. Read from
  // the given data file, or from the thread's open one when the path is null or empty.
  static int getPrinterUtilityType(LPCWSTR dataFilePath);

 private:
  [[nodiscard]] DWORD EnsureLoaded();
  [[nodiscard]] DWORD GetProductDataInfoAndFillArray();

  std::string m_values[KeyCount];
  bool m_bLoaded = false;
};
