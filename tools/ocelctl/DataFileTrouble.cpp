/*
 * Turns the last failure an extraction watch recorded into one message, choosing the text by the
 * failure's cause and filling in file names with the system error or the fault. WhyNoModel asks
 * Why first and queries the printer's service for names only when that answer is empty. An empty
 * string tells the caller that there is nothing to add.
 */
#include "tools/ocelctl/DataFileTrouble.h"

#include "common/printer/CPrinterService.h"
#include "standin/Paths.h"
#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// The temporary folder may be a disk of its own with too little room.
std::string WhyNotWritten(const ExtractionFailureWatch::Failure& failure) {
  // The trailing backslash stays: C:\Temp\a.zdf gives C:\Temp\. Without any backslash, npos + 1
  // wraps to 0 and the folder is empty.
  const std::u16string folder = failure.destination.substr(0, failure.destination.find_last_of(u'\\') + 1);
  if (failure.error != ERROR_DISK_FULL) {
    return ToolTexts::Text(ToolText::DataFileNotWritten,
                           {WideToUtf8(folder), CommandReport::SystemError(failure.error)});
  }
  // The host form loses its trailing slashes, but a lone "/" stays because the loop stops at one
  // character.
  std::string hostFolder = standin::HostPath(folder);
  while (hostFolder.size() > 1 && hostFolder.back() == '/') hostFolder.pop_back();
  return ToolTexts::Text(ToolText::DataFileNotWrittenDiskFull, {WideToUtf8(folder), hostFolder});
}

}  // namespace

std::string DataFileTrouble::Why(const ExtractionFailureWatch& watch) {
  const ExtractionFailureWatch::Failure failure = watch.Last();
  const std::string cabinet = WideToUtf8(failure.cabinet);
  const std::string member = WideToUtf8(failure.member);
  const std::string reinstall = ToolTexts::Text(ToolText::ReinstallDriver);
  switch (failure.cause) {
    case ExtractionFailureWatch::Cause::None:
      return std::string();
    case ExtractionFailureWatch::Cause::CabinetUnreadable:
      return ToolTexts::Text(ToolText::CabinetUnreadable,
                             {cabinet, CommandReport::SystemError(failure.error), reinstall});
    case ExtractionFailureWatch::Cause::MemberMissing:
      return ToolTexts::Text(ToolText::CabinetLacksMember, {cabinet, member, reinstall});
    case ExtractionFailureWatch::Cause::DataFileUnwritten:
      return WhyNotWritten(failure);
    case ExtractionFailureWatch::Cause::DataFileUnusable:
      return ToolTexts::Text(ToolText::DataFileDamaged, {member, cabinet, failure.fault.Text(), reinstall});
  }
  // Each case above returns, so this is reached only by a cause value outside them.
  return std::string();
}

std::string DataFileTrouble::WhyNoModel(const ExtractionFailureWatch& watch, HANDLE printer) {
  if (std::string why = Why(watch); !why.empty()) return why;
  // The calls below stop at the first that fails, so the message is built only when both names
  // were obtained.
  CPrinterService service(printer);
  WCHAR cabinet[MAX_PATH] = {};
  WCHAR member[MAX_PATH] = {};
  // Unread, the names are left out rather than guessed.
  if (!service.Initialize() || !service.getFilePathFromTag(u"ZORU_ZDF_CAB_FILE", cabinet) ||
      !service.GetComponentFileName(member, u"ZORU_DB_DATA", nullptr)) {
    return std::string();
  }
  return ToolTexts::Text(ToolText::NoModelFromDataFile,
                         {WideToUtf8(member), WideToUtf8(cabinet), ToolTexts::Text(ToolText::ReinstallDriver)});
}
