/*
 * Looks inside a driver package: takes the product data file out of its cabinet into a scratch
 * folder, tests it, and compares the resolutions it offers with those the printer description
 * lists. Each step needs the one before, since the resolutions are queried from the extracted
 * file, and the first fault is returned as a sentence. The scratch folder is declared first in
 * Problem, so it outlives everything that works on the file in it and is removed on every return.
 */
#include "products/driver/DriverPackageContents.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/data/DatabaseConnection.h"
#include "common/zdf/CZDFManager.h"
#include "common/zdf/CZoruCabExtraction.h"
#include "products/driver/GpdResolutions.h"
#include "products/driver/PackageTexts.h"
#include "standin/Paths.h"

namespace {

std::string FileNameText(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A folder of its own for the files taken out of the cabinet, gone with its holder.
class ScratchFolder {
 public:
  // The process id keeps two programs apart and the counter keeps two holders in one process
  // apart: process 812 gets "ocel-package-812-0", then "ocel-package-812-1". The counter is atomic
  // so that threads cannot draw the same number.
  ScratchFolder() {
    static std::atomic<unsigned> made{0};
    std::error_code error;
    m_path = std::filesystem::temp_directory_path(error) /
             ("ocel-package-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::create_directories(m_path, error);
  }
  // The error code form is used so that a file that cannot be deleted throws nothing out of the
  // destructor.
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Why the data file could not be taken out of the cabinet, in words; the cabinet's own fault or
// the host's temporary folder, where it is checked.
std::string ExtractionFault(const CZoruCabExtraction& extraction, DWORD error, const std::filesystem::path& scratch,
                            const std::string& cabinet, const std::string& dataFile) {
  switch (extraction.LastOutcome()) {
    case CZoruCabExtraction::Outcome::MemberMissing:
      return PackageTexts::Text(PackageText::CabinetLacksDataFile, {cabinet, dataFile});
    case CZoruCabExtraction::Outcome::MemberUnwritten:
      return PackageTexts::Text(
          PackageText::DataFileNotTakenOut,
          {dataFile, scratch.parent_path().string(),
           error == ERROR_DISK_FULL ? PackageTexts::Text(PackageText::DiskFullThere)
                                    : PackageTexts::Text(PackageText::ErrorNumber, {std::to_string(error)})});
    // Extracted comes here when the call failed although the outcome reads as a success; it shares
    // the text of a damaged cabinet with an unreadable one.
    case CZoruCabExtraction::Outcome::Extracted:
    case CZoruCabExtraction::Outcome::CabinetUnreadable:
      break;
  }
  return PackageTexts::Text(PackageText::CabinetDamaged, {cabinet, dataFile});
}

// The first resolution the data file offers that the description lacks, in words; empty when it
// offers none such.
std::string MissingResolution(const std::filesystem::path& extracted, const std::vector<GpdResolutions::Dpi>& listed) {
  DatabaseConnection data;
  // A file that does not open here is taken as offering nothing that is missing; its soundness was
  // judged by DataFileFault before this is called.
  if (!data.Open(standin::WindowsPath(extracted.string()).c_str(), DatabaseConnection::Access::ReadOnly)) return {};
  std::ostringstream offered;
  offered << "SELECT DISTINCT EKeyDword_PmReportedHorzDpi AS x, EKeyDword_PmReportedVertDpi AS y FROM FDT4115";
  // For 300 x 300 and 600 x 1200 this adds "WHERE (x, y) NOT IN (VALUES (300, 300), (600, 1200))".
  // With an empty list the clause is left out, as VALUES needs at least one row, and the first
  // resolution offered is then the missing one.
  if (!listed.empty()) {
    offered << " WHERE (x, y) NOT IN (VALUES ";
    for (size_t at = 0; at < listed.size(); ++at) {
      offered << (at == 0 ? "" : ", ") << "(" << listed[at].first << ", " << listed[at].second << ")";
    }
    offered << ")";
  }
  offered << " ORDER BY x, y LIMIT 1";
  // The query runs twice, once for each column. The order and the limit of one row make both runs
  // pick the same pair; without the order, x and y could come from different rows.
  const std::string first = offered.str();
  const int x = data.QueryInt(("SELECT x FROM (" + first + ")").c_str(), 0);
  const int y = data.QueryInt(("SELECT y FROM (" + first + ")").c_str(), 0);
  // Zero is the fallback given to the query above, so it stands for no row left: every resolution
  // offered is listed.
  if (x <= 0) return {};
  return std::to_string(x) + " x " + std::to_string(y) + " dpi";
}

}  // namespace

std::string DriverPackageContents::Problem(const std::string& folder, const std::u16string& cabinet,
                                           const std::u16string& dataFile, const std::u16string& description) {
  const ScratchFolder scratch;
  const std::filesystem::path extracted = scratch.Path() / FileNameText(dataFile);
  const std::u16string cabinetPath = standin::WindowsPath(folder + "/" + FileNameText(cabinet));
  CZoruCabExtraction extraction;
  const std::u16string destination = standin::WindowsPath(extracted.string());
  // Both the return value and the recorded outcome must report success before the extracted file
  // is used.
  if (!extraction.ExtractFile(dataFile.c_str(), destination.c_str(), cabinetPath.c_str()) ||
      extraction.LastOutcome() != CZoruCabExtraction::Outcome::Extracted) {
    return ExtractionFault(extraction, GetLastError(), scratch.Path(), FileNameText(cabinet), FileNameText(dataFile));
  }
  // The same test the driver's acquisition makes of the file before it builds anything from it,
  // worded in the UI language as the rest of this sentence is.
  if (const DataFileDefect fault = CZDFManager::DataFileFault(destination.c_str()); !fault.None()) {
    return PackageTexts::Text(PackageText::PackageDataFileDamaged,
                              {FileNameText(dataFile), FileNameText(cabinet), fault.Text()});
  }
  std::ifstream file(std::filesystem::path(folder) / FileNameText(description), std::ios::binary);
  std::ostringstream text;
  // A description that cannot be read gives an empty text and so an empty list, which makes the
  // first resolution the data offers the reported one.
  text << file.rdbuf();
  const std::vector<GpdResolutions::Dpi> listed = GpdResolutions::Read(text.str());
  if (const std::string missing = MissingResolution(extracted, listed); !missing.empty()) {
    return PackageTexts::Text(PackageText::ResolutionMissing,
                              {FileNameText(description), missing, FileNameText(dataFile)});
  }
  return {};
}
