#include "tools/ocelctl/RollFitWarning.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/data/Database.h"
#include "common/hostio/CHstIOWrapper.h"
#include "common/printer/CPrinterService.h"
#include "tools/ocelctl/TextConversion.h"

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

bool RecordSaysTurned(const std::vector<BYTE>& record) {
  if (record.size() < kJobDataBytes) return false;
  DWORD result = 0;
  DWORD turn = 0;
  std::memcpy(&result, record.data() + kRotationResult, sizeof(result));
  std::memcpy(&turn, record.data() + kRotationCode, sizeof(turn));
  return result != 0 && (turn == 3 || turn == 6);
}

std::string Millimetres(LONG micrometres) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f mm", micrometres / 1000.0);
  return text;
}

}  // namespace

standin::RenderEscape RollFitWarning::JobDataRequest() {
  standin::RenderEscape request;
  request.code = kJobDataEscape;
  request.outputBytes = kJobDataBytes;
  return request;
}

bool RollFitWarning::TurnedByAQuarter(const std::vector<standin::RenderEscape>& answers) {
  return std::any_of(answers.begin(), answers.end(), [](const standin::RenderEscape& answer) {
    return answer.code == kJobDataEscape && answer.result != 0 && RecordSaysTurned(answer.output);
  });
}

LONG RollFitWarning::Across(SIZEL paper, const std::vector<standin::RenderEscape>& answers) {
  return TurnedByAQuarter(answers) ? paper.cy : paper.cx;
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
  return "the page is " + Millimetres(across) + " across, wider than the widest roll loaded in " + printerName + " (" +
         Millimetres(widestRoll) + "): it is cut at the roll's edge";
}
