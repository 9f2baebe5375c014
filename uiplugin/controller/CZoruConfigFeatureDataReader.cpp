/*
 * Counts the file as open only with a database instance, a non-null path and SQLITE_OK.
 */
#include "uiplugin/controller/CZoruConfigFeatureDataReader.h"

#include "common/data/Database.h"

CZoruConfigFeatureDataReader::CZoruConfigFeatureDataReader(LPCWSTR dataFilePath) {
  Database* database = Database::GetInstance();
  m_bOpen = database != nullptr && dataFilePath != nullptr && database->zorudb_open(dataFilePath) == SQLITE_OK;
}
