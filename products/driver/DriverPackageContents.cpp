#include "products/driver/DriverPackageContents.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/data/DatabaseConnection.h"
#include "common/zdf/CZoruCabExtraction.h"
#include "products/driver/GpdResolutions.h"
#include "standin/Paths.h"

namespace {

std::string FileNameText(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A folder of its own for the files taken out of the cabinet, gone with its holder.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<unsigned> made{0};
    std::error_code error;
    m_path = std::filesystem::temp_directory_path(error) /
             ("ocel-package-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::create_directories(m_path, error);
  }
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

// The tables the driver's feature model is built from.
constexpr const char* kModelTables[] = {"CAP_FEATURES_INFO", "CAP_OPTIONS_INFO", "FDT4115"};

// What keeps the extracted data file from being read whole, in words; empty when it can be.
std::string DataFileFault(const std::filesystem::path& extracted) {
  DatabaseConnection data;
  if (!data.Open(standin::WindowsPath(extracted.string()).c_str(), DatabaseConnection::Access::ReadOnly)) {
    return data.ErrorMessage();
  }
  if (data.QueryInt("SELECT COUNT(*) FROM pragma_quick_check WHERE quick_check <> 'ok'", -1) != 0) {
    return std::string("its pages do not check out (") + data.ErrorMessage() + ")";
  }
  for (const char* table : kModelTables) {
    const std::string rows = "SELECT COUNT(*) FROM " + DatabaseConnection::QuoteIdentifier(table);
    if (data.QueryInt(rows.c_str(), 0) <= 0) return std::string("it has no table ") + table + " the driver reads";
  }
  return {};
}

// The first resolution the data file offers that the description lacks, in words; empty when it
// offers none such.
std::string MissingResolution(const std::filesystem::path& extracted, const std::vector<GpdResolutions::Dpi>& listed) {
  DatabaseConnection data;
  if (!data.Open(standin::WindowsPath(extracted.string()).c_str(), DatabaseConnection::Access::ReadOnly)) return {};
  std::ostringstream offered;
  offered << "SELECT DISTINCT EKeyDword_PmReportedHorzDpi AS x, EKeyDword_PmReportedVertDpi AS y FROM FDT4115";
  if (!listed.empty()) {
    offered << " WHERE (x, y) NOT IN (VALUES ";
    for (size_t at = 0; at < listed.size(); ++at) {
      offered << (at == 0 ? "" : ", ") << "(" << listed[at].first << ", " << listed[at].second << ")";
    }
    offered << ")";
  }
  offered << " ORDER BY x, y LIMIT 1";
  const std::string first = offered.str();
  const int x = data.QueryInt(("SELECT x FROM (" + first + ")").c_str(), 0);
  const int y = data.QueryInt(("SELECT y FROM (" + first + ")").c_str(), 0);
  if (x <= 0) return {};
  return std::to_string(x) + " x " + std::to_string(y) + " dpi";
}

}  // namespace

std::string DriverPackageContents::Problem(const std::string& folder, const std::u16string& cabinet,
                                           const std::u16string& dataFile, const std::u16string& description) {
  const ScratchFolder scratch;
  const std::filesystem::path extracted = scratch.Path() / FileNameText(dataFile);
  const std::u16string cabinetPath = standin::WindowsPath(folder + "/" + FileNameText(cabinet));
  std::error_code error;
  if (!CZoruCabExtraction().ExtractFile(dataFile.c_str(), standin::WindowsPath(extracted.string()).c_str(),
                                        cabinetPath.c_str()) ||
      !std::filesystem::exists(extracted, error)) {
    return "its file " + FileNameText(cabinet) + " is damaged: no whole " + FileNameText(dataFile) +
           " can be taken out of it";
  }
  if (const std::string fault = DataFileFault(extracted); !fault.empty()) {
    return "its data file " + FileNameText(dataFile) + " in " + FileNameText(cabinet) + " is damaged: " + fault;
  }
  std::ifstream file(std::filesystem::path(folder) / FileNameText(description), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  const std::vector<GpdResolutions::Dpi> listed = GpdResolutions::Read(text.str());
  if (const std::string missing = MissingResolution(extracted, listed); !missing.empty()) {
    return "its printer description " + FileNameText(description) + " lacks the resolution " + missing +
           " that its data file " + FileNameText(dataFile) + " offers";
  }
  return {};
}
