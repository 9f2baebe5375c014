#include "uiplugin/features/CZoruPaperSizeFeature.h"

#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruOption.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kMicrometresPerTenthMillimetre = 100;

}  // namespace

const std::map<DWORD, _PAPERDETAILS>& CZoruPaperSizeFeature::Papers() {
  if (m_papers.empty() && Worker() != nullptr) {
    HANDLE printer = nullptr;
    Worker()->GetPrinterHandle(&printer);
    m_papers = CZoruPaperSizeTicketMgr(printer).GetPaperDetailsList();
  }
  return m_papers;
}

DWORD CZoruPaperSizeFeature::GetReportedIndexFromOptionId(DWORD, DWORD optionId, LONG* index) {
  if (Worker() == nullptr || index == nullptr) {
    Refuse(u"CZoruPaperSizeFeature::GetReportedIndexFromOptionId", __LINE__, ERROR_INVALID_DATA,
           u"m_pConfigWorker is NULL");
    return ZORU_FAILURE;
  }
  const auto paper = Papers().find(optionId);
  if (paper == Papers().end()) return ZORU_FAILURE;
  *index = static_cast<LONG>(paper->second.dwPaperId);
  return ZORU_SUCCESS;
}

DWORD CZoruPaperSizeFeature::GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) {
  if (Worker() == nullptr || optionId == nullptr) {
    Refuse(u"CZoruPaperSizeFeature::GetOptionIdFromReportedIndex", __LINE__, ERROR_INVALID_DATA,
           u"m_pConfigWorker is NULL");
    return ZORU_FAILURE;
  }
  for (const auto& [option, paper] : Papers()) {
    if (static_cast<LONG>(paper.dwPaperId) == index) {
      *optionId = option;
      return ZORU_SUCCESS;
    }
  }
  Worker()->GetDefaultOption(featureId, optionId);
  return ZORU_FAILURE;
}

DWORD CZoruPaperSizeFeature::GetDataFromOptionID(DWORD, DWORD optionId, void** buffer) {
  if (buffer == nullptr) return ZORU_FAILURE;
  *buffer = nullptr;
  if (Worker() == nullptr) {
    Refuse(u"CZoruPaperSizeFeature::GetDataFromOptionID", __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is NULL");
    return ZORU_FAILURE;
  }
  const auto paper = Papers().find(optionId);
  if (paper == Papers().end()) return ZORU_SUCCESS;
  const DWORD size[2] = {
      (paper->second.dwWidth + kMicrometresPerTenthMillimetre - 1) / kMicrometresPerTenthMillimetre,
      (paper->second.dwLength + kMicrometresPerTenthMillimetre - 1) / kMicrometresPerTenthMillimetre};
  void* data = AllocateOptionCustomData(sizeof(size));
  if (data == nullptr) return ZORU_FAILURE;
  std::memcpy(data, size, sizeof(size));
  *buffer = data;
  return ZORU_SUCCESS;
}
