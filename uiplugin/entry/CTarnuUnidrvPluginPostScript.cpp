// The core driver's own PostScript device features among the data file's: on Apply the plug-in
// tells the core driver, by the core driver's keyword of each, which option the user chose, so
// that the core driver's part of the devmode agrees with the snapshot.
#include <winnls.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"

namespace {

// Both queries are constant text: the data file marks the core driver's features by uiDataStore.
constexpr char kCountQuery[] =
    "select count(featureid) from CAP_FEATURES_INFO where uidatastore = \"2\" or uidatastore = \"3\" ";
constexpr char kIdQuery[] = "select FeatureId from CAP_FEATURES_INFO where uidatastore = \"2\" or uidatastore = \"3\" ";
constexpr size_t kValueBytes = MAX_PATH;

struct PostScriptKeyword {
  DWORD featureId;
  const char* keyword;
};

constexpr PostScriptKeyword kKeywords[] = {
    {4339, "%OutputFormat"},         {4340, "%TTDownloadFormat"},
    {4341, "%OutputPSLevel"},        {4342, "%PSErrorHandler"},
    {4345, "%OutputProtocol"},       {4346, "%CtrlDBefore"},
    {4347, "%CtrlDAfter"},           {4348, "%TextTrueGray"},
    {4349, "%GraphicsTrueGray"},     {4350, "%AddEuro"},
    {4351, "%JobTimeout"},           {4352, "%WaitTimeout"},
    {4353, "%MinFontSizeAsOutline"}, {4354, "%MaxFontSizeAsBitmap"},
};

const char* PostScriptKeywordOf(DWORD featureId) {
  for (const PostScriptKeyword& entry : kKeywords) {
    if (entry.featureId == featureId) return entry.keyword;
  }
  return "WrongId";
}

// The value the core driver takes for the feature's current option: the number itself for a
// feature that takes user input, else the option's name in UTF-8. False when there is none.
bool CurrentValueOf(IZoruSnapShot* snapshot, DWORD featureId, std::string& value) {
  DWORD current = 0;
  DWORD userValue = 0;
  if (snapshot->GetCurrentSelectedOption(featureId, &current, &userValue) != ZORU_SUCCESS) return false;
  if (snapshot->IsFeatureUserInput(&featureId) != 0) {
    value = std::to_string(current);
    return true;
  }
  _ZORU_OPTION option{};
  char name[kValueBytes] = {};
  if (snapshot->GetOptionInfo(featureId, current, &option) != ZORU_SUCCESS ||
      WideCharToMultiByte(CP_UTF8, 0, option.wchOptionName, -1, name, sizeof(name), nullptr, nullptr) == 0) {
    return false;
  }
  value = name;
  return true;
}

}  // namespace

void CTarnuUnidrvPlugin::CheckForPSSettings() {
  if (m_pZoruConfigController == nullptr) return;
  CPrinterService* service = m_pZoruConfigController->GetPrinterService();
  if (service == nullptr) return;
  WCHAR dataFile[MAX_PATH] = {};
  if (service->DWGetZDFPath(dataFile) != ZORU_SUCCESS) return;
  CZoruProductDataTicketMgr productData;
  Database* database = Database::GetInstance();
  if (productData.DWSetTicket(dataFile, database) != ZORU_SUCCESS) return;

  DatabaseStatement count;
  database->prepareStatement(kCountQuery, count);
  if (count.Step() == SQLITE_ROW) {
    m_dwPSFeatureCount = static_cast<DWORD>(database->zorudb_column_int(count, "count(featureid)"));
  }
  database->zorudb_finalize_stmt(count);
  if (m_dwPSFeatureCount == 0) return;

  if (m_PSFeatureIds.size() < m_dwPSFeatureCount) m_PSFeatureIds.resize(m_dwPSFeatureCount);
  DatabaseStatement ids;
  database->prepareStatement(kIdQuery, ids);
  for (DWORD row = 0; row < m_dwPSFeatureCount && ids.Step() == SQLITE_ROW; ++row) {
    m_PSFeatureIds[row] = static_cast<DWORD>(database->zorudb_column_int(ids, "FeatureID"));
  }
  database->zorudb_finalize_stmt(ids);
}

void CTarnuUnidrvPlugin::SetOptionForPSSettings() {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::SetOptionForPSSettings";
  IZoruSnapShot* snapshot = ControllerSnapshot(kMethod);
  if (snapshot == nullptr) return;
  POEMUIPSPARAM sheet = m_pZoruConfigController->SheetParameters();
  for (DWORD index = 0; index < m_dwPSFeatureCount && index < m_PSFeatureIds.size(); ++index) {
    const DWORD featureId = m_PSFeatureIds[index];
    const char* keyword = PostScriptKeywordOf(featureId);
    std::string value;
    if (!CurrentValueOf(snapshot, featureId, value)) continue;
    // One pair of a double-zero-terminated list: "keyword\0value\0" and zeros to the end.
    const size_t keywordBytes = std::strlen(keyword);
    const size_t bufferBytes = keywordBytes + value.size() + 4;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferBytes]());
    if (buffer == nullptr) ThrowVOZException(kMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    std::memcpy(buffer.get(), keyword, keywordBytes);
    std::memcpy(buffer.get() + keywordBytes + 1, value.data(), value.size());
    if (sheet != nullptr && sheet->poemuiobj != nullptr && m_pPrintCoreUI2 != nullptr) {
      DWORD result = 0;
      m_pPrintCoreUI2->SetOptions(sheet->poemuiobj, SETOPTIONS_FLAG_KEEP_CONFLICT, buffer.get(),
                                  static_cast<DWORD>(bufferBytes), &result);
    }
  }
}
