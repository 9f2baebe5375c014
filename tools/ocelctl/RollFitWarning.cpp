#include "tools/ocelctl/RollFitWarning.h"

#include <algorithm>
#include <cstring>

#include "common/data/Database.h"
#include "common/hostio/CHstIOWrapper.h"
#include "common/printer/CPrinterService.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "tools/ocelctl/UiNumbers.h"

namespace {

// The printer's inputs that hold rolls; a roll is reported to within a tenth of an inch.
constexpr DWORD kRollInput = 3;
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

std::string Millimetres(LONG micrometres) { return UiNumbers::Decimal(micrometres / 1000.0, 1) + " mm"; }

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

LONG RollFitWarning::WidestLoadedRoll(const std::string& printerName) {
  const std::u16string name = Utf8ToWide(printerName);
  CPrinterService service(name.c_str());
  if (!service.Initialize()) return 0;
  LONG widest = 0;
  {
    CHstIOWrapper media(&service);
    media.InitBidi();
    if (media.IsUpdated()) {
      for (const _TMediaInfo& input : media.Medias()) {
        if (input.dwInputKind == kRollInput && input.dwLoaded != 0 && input.lWidth > widest) widest = input.lWidth;
      }
    }
  }
  Database::RemoveAndCloseConnection();
  return widest;
}

std::string RollFitWarning::Text(const std::string& printerName, LONG across, LONG widestRoll) {
  if (widestRoll <= 0 || across <= widestRoll + kWidthTolerance) return std::string();
  return ToolTexts::Text(ToolText::WiderThanRoll, {Millimetres(across), printerName, Millimetres(widestRoll)});
}
