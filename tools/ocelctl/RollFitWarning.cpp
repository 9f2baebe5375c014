#include "tools/ocelctl/RollFitWarning.h"

#include <algorithm>
#include <cstring>

#include "common/hostio/CHstIOWrapper.h"
#include "common/printer/CPrinterService.h"
#include "tools/ocelctl/DataFileConnectionUse.h"
#include "tools/ocelctl/JobDevmodeSettings.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "common/identity/RegionalNumbers.h"

namespace {

// The printer's inputs that hold rolls; a roll is reported to within a tenth of an inch.
constexpr DWORD kRollInput = 3;
// The job's settings that name its medium (its media type as decimal text) and the medium that
// prints on any unprotected roll.
constexpr DWORD kMediaTypeKey = 7;
constexpr DWORD kAnyRollMediaTypeKey = 358;
constexpr LONG kWidthTolerance = 2540;
// The job-data record of the driver's print processor, and where it says whether the page is
// turned: a rotation result other than 0, and the turn (3 a quarter, 6 three quarters).
constexpr ULONG kJobDataEscape = 3880;
constexpr ULONG kJobDataBytes = 2032;
constexpr size_t kRotationResult = 44;
constexpr size_t kRotationCode = 2020;
constexpr DWORD kQuarterTurn = 3;
constexpr DWORD kThreeQuarterTurn = 6;
// How the page is sized (2: fitted to another paper) and that paper, in tenths of a millimetre.
constexpr size_t kScaleMode = 8;
constexpr DWORD kFitToMedia = 2;
constexpr size_t kScalingPercentage = 24;
constexpr size_t kMediaWidth = 28;
constexpr size_t kMediaLength = 32;
constexpr LONG kMicrometresPerMediaUnit = 100;
// The paper's own length and width, micrometres, and whether it is an oversize paper.
constexpr size_t kPaperLength = 36;
constexpr size_t kPaperWidth = 40;
constexpr size_t kOversize = 892;

// The size laid the way the paper lies.
SIZEL LaidAs(SIZEL size, SIZEL paper) {
  if ((size.cx > size.cy) != (paper.cx > paper.cy)) std::swap(size.cx, size.cy);
  return size;
}

DWORD At(const std::vector<BYTE>& record, size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, record.data() + offset, sizeof(value));
  return value;
}

// The job-data record the driver answered; null when it did not.
const std::vector<BYTE>* JobData(const std::vector<standin::RenderEscape>& answers) {
  const auto answer = std::find_if(answers.begin(), answers.end(), [](const standin::RenderEscape& escape) {
    return escape.code == kJobDataEscape && escape.result != 0 && escape.output.size() >= kJobDataBytes;
  });
  return answer == answers.end() ? nullptr : &answer->output;
}

std::string Millimetres(LONG micrometres) { return RegionalNumbers::Decimal(micrometres / 1000.0, 1) + " mm"; }

}  // namespace

standin::RenderEscape RollFitWarning::JobDataRequest() {
  standin::RenderEscape request;
  request.code = kJobDataEscape;
  request.outputBytes = kJobDataBytes;
  return request;
}

bool RollFitWarning::TurnedByAQuarter(const std::vector<standin::RenderEscape>& answers) {
  return QuarterTurns(answers) % 2 != 0;
}

int RollFitWarning::QuarterTurns(const std::vector<standin::RenderEscape>& answers) {
  const std::vector<BYTE>* record = JobData(answers);
  if (record == nullptr || At(*record, kRotationResult) == 0) return 0;
  const DWORD turn = At(*record, kRotationCode);
  return turn == kQuarterTurn ? 1 : turn == kThreeQuarterTurn ? 3 : 0;
}

SIZEL RollFitWarning::PrintedPaper(SIZEL paper, const std::vector<standin::RenderEscape>& answers) {
  const std::vector<BYTE>* record = JobData(answers);
  if (record == nullptr || At(*record, kScaleMode) != kFitToMedia) return paper;
  SIZEL media{static_cast<LONG>(At(*record, kMediaWidth)) * kMicrometresPerMediaUnit,
              static_cast<LONG>(At(*record, kMediaLength)) * kMicrometresPerMediaUnit};
  if (media.cx <= 0 || media.cy <= 0) return paper;
  return LaidAs(media, paper);
}

std::optional<LONG> RollFitWarning::ScalePercent(const std::vector<standin::RenderEscape>& answers) {
  const std::vector<BYTE>* record = JobData(answers);
  if (record == nullptr || At(*record, kScaleMode) == kFitToMedia) return std::nullopt;
  return static_cast<LONG>(At(*record, kScalingPercentage));
}

SIZEL RollFitWarning::PageOfPaper(SIZEL paper, const std::vector<standin::RenderEscape>& answers) {
  const std::vector<BYTE>* record = JobData(answers);
  if (record == nullptr || At(*record, kOversize) == 0) return paper;
  const SIZEL page{static_cast<LONG>(At(*record, kPaperWidth)), static_cast<LONG>(At(*record, kPaperLength))};
  if (page.cx <= 0 || page.cy <= 0) return paper;
  return LaidAs(page, paper);
}

LONG RollFitWarning::Across(SIZEL paper, const std::vector<standin::RenderEscape>& answers) {
  const SIZEL printed = PrintedPaper(paper, answers);
  return TurnedByAQuarter(answers) ? printed.cy : printed.cx;
}

RollFitWarning::LoadedRoll RollFitWarning::WidestLoadedRoll(const std::string& printerName,
                                                            const std::vector<BYTE>& jobDevmode) {
  JobDevmodeSettings settings(jobDevmode);
  std::u16string mediumText;
  const LONG medium = settings.GetString(kMediaTypeKey, &mediumText) ? static_cast<LONG>(_wtoi(mediumText.c_str())) : 0;
  DWORD anyMedium = 0;
  const bool takesAnyRoll =
      medium > 0 && settings.GetDword(kAnyRollMediaTypeKey, &anyMedium) && static_cast<LONG>(anyMedium) == medium;
  const std::u16string name = Utf8ToWide(printerName);
  const DataFileConnectionUse dataFileUse;
  CPrinterService service(name.c_str());
  if (!service.Initialize()) return {};
  LoadedRoll widest;
  LoadedRoll widestOfMedium{0, true};
  {
    CHstIOWrapper media(&service);
    media.InitBidi();
    if (media.IsUpdated()) {
      for (const _TMediaInfo& input : media.Medias()) {
        if (input.dwInputKind != kRollInput || input.dwLoaded == 0) continue;
        widest.width = std::max(widest.width, input.lWidth);
        if (medium > 0 && (input.lMediaId == medium || (takesAnyRoll && input.dwProtected == 0))) {
          widestOfMedium.width = std::max(widestOfMedium.width, input.lWidth);
        }
      }
    }
  }
  return widestOfMedium.width > 0 ? widestOfMedium : widest;
}

std::string RollFitWarning::Text(const std::string& printerName, LONG across, const LoadedRoll& widestRoll) {
  if (widestRoll.width <= 0 || across <= widestRoll.width + kWidthTolerance) return std::string();
  return ToolTexts::Text(widestRoll.ofTheJobsMedium ? ToolText::WiderThanRollOfMedium : ToolText::WiderThanRoll,
                         {Millimetres(across), printerName, Millimetres(widestRoll.width)});
}
