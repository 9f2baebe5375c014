#include "filterui/PrivateModeReplies.h"

#include <winspool.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "common/settings/SettingsValueCodes.h"
#include "filterui/FilterDevmode.h"

namespace {

constexpr WCHAR kSummary[] = u"VFillXMODE";
constexpr WCHAR kOversize[] = u"VFillXPAPERMODE";
constexpr DWORD kKeyPaperIndex = 1;              // Dword: the paper the settings hold
constexpr DWORD kKeyRollWidthMicrons = 318;      // Dword: the roll's width, micrometres
constexpr DWORD kKeyMaxPaperWidthMicrons = 333;  // Dword: widest paper, micrometres
constexpr DWORD kKeyScaleMode = 20;              // Enum: fitting to the media takes the settings' paper
constexpr DWORD kKeyCopiesByApplication = 23;    // Enum
constexpr DWORD kKeyRawSpooling = 1;             // Bool: the job may be spooled as RAW data
constexpr WORD kYes = 1;
constexpr WORD kNo = 2;
constexpr size_t kOffsetTag = 220;
constexpr size_t kOffsetBlockSize = 224;
constexpr size_t kOffsetOversize = 226;
constexpr size_t kOffsetPaperCount = 226;
constexpr size_t kOffsetRawSpooling = 230;
constexpr size_t kOffsetBitmap = 232;
constexpr DWORD kMicronsPerTenthMillimetre = 100;

template <typename T>
void Put(std::vector<BYTE>& reply, size_t offset, T value) {
  std::memcpy(reply.data() + offset, &value, sizeof(value));
}

// The checks every reply starts with; true when the reply can be made.
bool CanReply(LPCWSTR method, const DOCUMENTPROPERTYHEADER* pDPHdr) {
  if (pDPHdr == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"pDPHdr is invalid");
    return false;
  }
  if (pDPHdr->pdmOut == nullptr || pDPHdr->pdmIn == nullptr) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"pDPHdr->pdmOut or pDPHdr->pdmIn is NULL");
    return false;
  }
  return true;
}

// A reply begins with the input's 220-byte public part: an input whose own size is smaller cannot
// give one.
std::vector<BYTE> ReplyStart(const DEVMODEW* pdmIn, size_t size) {
  std::vector<BYTE> reply(size, 0);
  std::memcpy(reply.data(), pdmIn, PUBLIC_DEVMODE_SIZE);
  Put<DWORD>(reply, kOffsetTag, FILTER_REPLY_TAG);
  return reply;
}

// Writes the reply into the caller's buffer when it fits whole.
LONG Deliver(LPCWSTR method, const DOCUMENTPROPERTYHEADER& header, const std::vector<BYTE>& reply) {
  if (header.cbOut < reply.size()) {
    Refuse(method, __LINE__, ERROR_INSUFFICIENT_BUFFER, u"pDPHdr->cbOut = %lu is too small for a reply of %lu bytes",
           header.cbOut, static_cast<DWORD>(reply.size()));
    return -1;
  }
  std::memcpy(header.pdmOut, reply.data(), reply.size());
  return 1;
}

LONG RefuseShortInput(LPCWSTR method) {
  Refuse(method, __LINE__, ERROR_INVALID_DATA, u"pDPHdr->pdmIn is smaller than its public part");
  return -1;
}

// The printer data value "MaxPaperWidth" when it is set and not 0.
std::optional<DWORD> PrinterMaxPaperWidth(HANDLE hPrinter) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD needed = 0;
  if (hPrinter == nullptr || GetPrinterDataW(hPrinter, u"MaxPaperWidth", &type, reinterpret_cast<BYTE*>(&value),
                                             sizeof(value), &needed) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return value;
}

// A Dword key of the settings, when there are settings, the key can be read and is not 0 (a widest
// paper of 0 would make every paper oversize).
std::optional<DWORD> NonZeroDword(ITarnuSettingsManager* pSettings, DWORD key) {
  DWORD value = 0;
  if (pSettings == nullptr || !pSettings->GetDword(key, &value) || value == 0) return std::nullopt;
  return value;
}

// A list of the printer's papers: the count, then the entries into a buffer of count + 1. Nothing
// when either query fails, or when the count cannot be stated in the reply's 16-bit field.
template <typename Entry>
std::optional<std::vector<Entry>> QueryList(IFilterPaperQuery& papers, WORD capability, bool* pCountObtained) {
  const int count = papers.Query(capability, nullptr);
  if (pCountObtained != nullptr) *pCountObtained = count >= 0;
  if (count < 0 || count >= FILTER_PAPER_COUNT_UNKNOWN) return std::nullopt;
  std::vector<Entry> entries(static_cast<size_t>(count) + 1);
  const int filled = papers.Query(capability, entries.data());
  if (filled < 0) return std::nullopt;
  entries.resize(std::min(static_cast<size_t>(count), static_cast<size_t>(filled)));
  return entries;
}

struct TSummarySettings {
  bool fRawSpooling = false;
  LONG lCopiesByApplication = 0;
  LONG lSendJobAsBitmap = kSendJobAsBitmapPreset;
  bool fSendJobAsBitmapRead = false;
};

TSummarySettings ReadSummarySettings(ITarnuSettingsManager* pSettings) {
  TSummarySettings settings;
  if (pSettings == nullptr) return settings;
  LONG value = 0;
  if (pSettings->GetEnum(EKeyEnum_LfSendJobAsBitmap, &value)) {
    settings.lSendJobAsBitmap = value;
    settings.fSendJobAsBitmapRead = true;
  }
  bool rawSpooling = false;
  if (pSettings->GetBool(kKeyRawSpooling, &rawSpooling)) settings.fRawSpooling = rawSpooling;
  if (pSettings->GetEnum(kKeyCopiesByApplication, &value)) settings.lCopiesByApplication = value;
  return settings;
}

// The paper the document uses: the settings' paper when they say so, else the devmode's.
int64_t CurrentPaper(const DEVMODEW& dmIn, ITarnuSettingsManager* pSettings) {
  LONG scaleMode = 0;
  if (pSettings != nullptr && pSettings->GetEnum(kKeyScaleMode, &scaleMode) &&
      scaleMode == static_cast<LONG>(kScaleModeFitToMedia)) {
    DWORD paper = 0;
    return pSettings->GetDword(kKeyPaperIndex, &paper) ? static_cast<int64_t>(paper) : dmIn.dmPaperSize;
  }
  return dmIn.dmPaperSize;
}

// Whether the document's paper is wider than the printer takes, in landscape only.
bool IsOversize(const DEVMODEW& dmIn, int64_t paper, int64_t maxWidth, std::optional<std::vector<POINT>> sizes,
                const std::optional<std::vector<WORD>>& indices, bool indexCountObtained) {
  const bool landscape = dmIn.dmOrientation == DMORIENT_LANDSCAPE;
  const int64_t width = dmIn.dmPaperWidth;
  const int64_t longer = std::max<int64_t>(width, dmIn.dmPaperLength);
  bool oversize = false;
  bool found = true;
  size_t k = 0;
  if (indices.has_value()) {
    auto match = std::find_if(indices->begin(), indices->end(), [&](WORD index) { return index == paper; });
    if (match == indices->end()) {
      oversize = landscape && longer > maxWidth;
      found = false;
    } else {
      k = static_cast<size_t>(match - indices->begin());
    }
  }
  if (!sizes.has_value() || k >= sizes->size()) return oversize;
  POINT& entry = (*sizes)[k];
  if (found && (indices.has_value() || indexCountObtained) && landscape) {
    std::swap(entry.x, entry.y);
    oversize = entry.x > maxWidth;
  }
  if (!oversize) oversize = entry.x != width && landscape && longer > maxWidth;
  return oversize;
}

}  // namespace

int CSpoolerPaperQuery::Query(WORD capability, void* output) {
  return DeviceCapabilitiesW(m_printerName, u"LPT1", capability, static_cast<LPWSTR>(output), m_devmode);
}

CSpoolerPaperQuery CSpoolerPaperQuery::Of(const DOCUMENTPROPERTYHEADER* pDPHdr) {
  return CSpoolerPaperQuery(pDPHdr != nullptr ? pDPHdr->pszPrinterName : nullptr,
                            pDPHdr != nullptr ? pDPHdr->pdmIn : nullptr);
}

LONG VFillXMODE(PDOCUMENTPROPERTYHEADER pDPHdr, ITarnuSettingsManager* pSettings) {
  CSpoolerPaperQuery papers = CSpoolerPaperQuery::Of(pDPHdr);
  return VFillXMODE(pDPHdr, pSettings, papers);
}

LONG VFillXPAPERMODE(PDOCUMENTPROPERTYHEADER pDPHdr, ITarnuSettingsManager* pSettings) {
  CSpoolerPaperQuery papers = CSpoolerPaperQuery::Of(pDPHdr);
  return VFillXPAPERMODE(pDPHdr, pSettings, papers);
}

LONG VFillXMODE(PDOCUMENTPROPERTYHEADER pDPHdr, ITarnuSettingsManager* pSettings, IFilterPaperQuery& papers) {
  if (!CanReply(kSummary, pDPHdr)) return 1;
  const DEVMODEW& dmIn = *pDPHdr->pdmIn;
  if (DevmodeBytes(&dmIn) < PUBLIC_DEVMODE_SIZE) return RefuseShortInput(kSummary);
  std::vector<BYTE> reply = ReplyStart(&dmIn, FILTER_SUMMARY_REPLY_SIZE);
  Put<WORD>(reply, kOffsetBlockSize, FILTER_SUMMARY_BLOCK_SIZE);

  // Paper sides are in tenths of a millimetre, like the printer's value; the roll width of the
  // settings is in micrometres. A printer without a roll width stores 0, which is no width: the
  // default stands rather than every landscape paper being oversize.
  int64_t maxWidth = FILTER_DEFAULT_MAX_PAPER_WIDTH;
  if (std::optional<DWORD> printer = PrinterMaxPaperWidth(pDPHdr->hPrinter)) {
    maxWidth = *printer;
  } else if (std::optional<DWORD> rollWidth = NonZeroDword(pSettings, kKeyRollWidthMicrons)) {
    maxWidth = *rollWidth / kMicronsPerTenthMillimetre;
  }
  std::optional<std::vector<POINT>> sizes = QueryList<POINT>(papers, DC_PAPERSIZE, nullptr);
  if (!sizes.has_value()) ZLogMessage(LogLevel::Error, kSummary, __LINE__, u"BGetPaperSizes failed");
  bool indexCountObtained = false;
  const std::optional<std::vector<WORD>> indices = QueryList<WORD>(papers, DC_PAPERS, &indexCountObtained);
  if (!indices.has_value()) ZLogMessage(LogLevel::Error, kSummary, __LINE__, u"BGetPaperIndices failed");
  const int64_t paper = CurrentPaper(dmIn, pSettings);
  const bool oversize = IsOversize(dmIn, paper, maxWidth, std::move(sizes), indices, indexCountObtained);

  const TSummarySettings settings = ReadSummarySettings(pSettings);
  // RAW spooling, unless the driver must make several copies itself (not by the job language).
  const bool rawSpooling =
      settings.fRawSpooling &&
      !(settings.lCopiesByApplication != static_cast<LONG>(kCopiesByJobLanguage) && dmIn.dmCopies > 1);
  // A choice that cannot be read asks for bitmaps here.
  const bool bitmap = !settings.fSendJobAsBitmapRead || SendsJobAsBitmap(settings.lSendJobAsBitmap);
  Put<WORD>(reply, kOffsetOversize, oversize ? kYes : kNo);
  Put<WORD>(reply, kOffsetRawSpooling, rawSpooling ? kYes : kNo);
  Put<WORD>(reply, kOffsetBitmap, bitmap ? kYes : kNo);
  return Deliver(kSummary, *pDPHdr, reply);
}

LONG VFillXPAPERMODE(PDOCUMENTPROPERTYHEADER pDPHdr, ITarnuSettingsManager* pSettings, IFilterPaperQuery& papers) {
  if (!CanReply(kOversize, pDPHdr)) return 1;
  const DEVMODEW& dmIn = *pDPHdr->pdmIn;
  if (DevmodeBytes(&dmIn) < PUBLIC_DEVMODE_SIZE) return RefuseShortInput(kOversize);
  // The printer's value is in tenths of a millimetre like the paper sides; only the settings key
  // is in micrometres.
  int64_t threshold = FILTER_DEFAULT_MAX_PAPER_WIDTH;
  if (std::optional<DWORD> printer = PrinterMaxPaperWidth(pDPHdr->hPrinter)) {
    threshold = *printer;
  } else if (std::optional<DWORD> microns = NonZeroDword(pSettings, kKeyMaxPaperWidthMicrons)) {
    threshold = *microns / kMicronsPerTenthMillimetre;
  }
  const std::optional<std::vector<POINT>> sizes = QueryList<POINT>(papers, DC_PAPERSIZE, nullptr);
  const size_t count = sizes.has_value() ? sizes->size() : 0;
  std::vector<BYTE> reply = ReplyStart(&dmIn, FILTER_OVERSIZE_REPLY_HEADER_SIZE + 2 * count);
  Put<WORD>(reply, kOffsetBlockSize, 0);
  Put<WORD>(reply, kOffsetPaperCount, sizes.has_value() ? static_cast<WORD>(count) : FILTER_PAPER_COUNT_UNKNOWN);
  for (size_t i = 0; i < count; ++i) {
    const int64_t shorter = std::min<int64_t>((*sizes)[i].x, (*sizes)[i].y);
    const int64_t longer = std::max<int64_t>((*sizes)[i].x, (*sizes)[i].y);
    reply[FILTER_OVERSIZE_REPLY_HEADER_SIZE + 2 * i] = shorter > threshold ? 2 : 0;
    reply[FILTER_OVERSIZE_REPLY_HEADER_SIZE + 2 * i + 1] = longer > threshold ? 2 : 0;
  }
  return Deliver(kOversize, *pDPHdr, reply);
}
