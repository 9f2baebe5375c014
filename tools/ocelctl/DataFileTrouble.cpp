#include "tools/ocelctl/DataFileTrouble.h"

#include "standin/Paths.h"
#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/TextConversion.h"

namespace {

constexpr char kReinstall[] = "; reinstall the driver (ocelctl printer install-driver)";

// The temporary folder may be a disk of its own with too little room.
std::string WhyNotWritten(const ExtractionFailureWatch::Failure& failure) {
  const std::u16string folder = failure.destination.substr(0, failure.destination.find_last_of(u'\\') + 1);
  if (failure.error != ERROR_DISK_FULL) {
    return ": its data file cannot be written into " + WideToUtf8(folder) + " (" +
           CommandReport::SystemError(failure.error) + ")";
  }
  std::string hostFolder = standin::HostPath(folder);
  while (hostFolder.size() > 1 && hostFolder.back() == '/') hostFolder.pop_back();
  return ": its data file cannot be written into " + WideToUtf8(folder) + " (the disk that holds " + hostFolder +
         " is full); free space there";
}

}  // namespace

std::string DataFileTrouble::Why(const ExtractionFailureWatch& watch) {
  const ExtractionFailureWatch::Failure failure = watch.Last();
  switch (failure.cause) {
    case ExtractionFailureWatch::Cause::None:
      return std::string();
    case ExtractionFailureWatch::Cause::CabinetUnreadable:
      return ": the driver's file " + WideToUtf8(failure.cabinet) + " cannot be read (" +
             CommandReport::SystemError(failure.error) + ")" + kReinstall;
    case ExtractionFailureWatch::Cause::MemberMissing:
      return ": the driver's file " + WideToUtf8(failure.cabinet) + " holds no " + WideToUtf8(failure.member) +
             kReinstall;
    case ExtractionFailureWatch::Cause::DataFileUnwritten:
      return WhyNotWritten(failure);
    case ExtractionFailureWatch::Cause::DataFileUnusable:
      return ": its data file " + WideToUtf8(failure.member) + " in " + WideToUtf8(failure.cabinet) +
             " is damaged: " + failure.fault + kReinstall;
  }
  return std::string();
}
