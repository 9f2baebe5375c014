#include "tools/ocelctl/PackageModelCheck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "common/data/FailedReadWatch.h"
#include "products/driver/PrinterSetup.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/TextConversion.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace {

constexpr char16_t kPrinterName[] = u"Package check";

// A system root of its own under the host's temporary folder, gone with its holder.
class TrialRoot {
 public:
  TrialRoot() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "ocel-package-root-XXXXXX").string();
    if (!error && mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~TrialRoot() {
    std::error_code error;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
  }
  TrialRoot(const TrialRoot&) = delete;
  TrialRoot& operator=(const TrialRoot&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// In the child: the package installed in the trial root, a printer on it and its model built.
DriverPackage::Trial TryOutIn(const std::string& folder, const std::string& root) {
  standin::SetSystemRoot(root);
  std::u16string port;
  if (DriverPackage::Install(folder) != ERROR_SUCCESS ||
      PrinterSetup::EnsurePort(u"FILE:", u"", port) != ERROR_SUCCESS ||
      PrinterSetup::AddPrinter(kPrinterName, port) != ERROR_SUCCESS) {
    return DriverPackage::Trial::NotTriedOut;
  }
  // A query naming what the file lacks has no rows: a model built so lacks what those rows hold.
  const FailedReadWatch reads;
  PreferencesModel model(WideToUtf8(kPrinterName));
  if (!model.Open().empty()) return DriverPackage::Trial::NotBuilt;
  // Each constraint is read and checked once, as the listing of the options checks them all: the
  // model reads a constraint's details only when a choice first runs it.
  if (CZoruConstraintManager* constraints = model.Bridge().Controller()->ConstraintManager()) {
    static_cast<void>(constraints->OptionsTakenAway());
  }
  return reads.Failed() || reads.NamedWhatTheFileLacks() ? DriverPackage::Trial::NotBuilt : DriverPackage::Trial::Built;
}

// The package's files as they stand: their names, sizes and write times.
std::string FilesOf(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code unread;
    files.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size(unread)) + " " +
                    std::to_string(entry.last_write_time(unread).time_since_epoch().count()));
  }
  std::sort(files.begin(), files.end());
  std::string stamp = folder;
  for (const std::string& file : files) stamp += "\n" + file;
  return stamp;
}

// The packages this process saw build their model, by their files: a program that installs the
// same package into many system roots (a test program) tries it out once.
std::set<std::string>& PackagesBuilt() {
  static std::set<std::string> built;
  return built;
}

DriverPackage::Trial TryOutApart(const std::string& folder) {
  const TrialRoot root;
  if (root.Path().empty()) return DriverPackage::Trial::NotTriedOut;
  // What this process has written so far is not written again by the child.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(static_cast<int>(TryOutIn(folder, root.Path())));
  if (child < 0) return DriverPackage::Trial::NotTriedOut;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return DriverPackage::Trial::NotTriedOut;
  }
  // A child that ended otherwise (its model's build crashed) built no model either.
  if (!WIFEXITED(status)) return DriverPackage::Trial::NotBuilt;
  switch (WEXITSTATUS(status)) {
    case static_cast<int>(DriverPackage::Trial::Built):
      return DriverPackage::Trial::Built;
    case static_cast<int>(DriverPackage::Trial::NotTriedOut):
      return DriverPackage::Trial::NotTriedOut;
    default:
      return DriverPackage::Trial::NotBuilt;
  }
}

}  // namespace

DriverPackage::Trial PackageModelCheck::TryOut(const std::string& folder) {
  const std::string files = FilesOf(folder);
  if (PackagesBuilt().count(files) != 0) return DriverPackage::Trial::Built;
  const DriverPackage::Trial trial = TryOutApart(folder);
  if (trial == DriverPackage::Trial::Built) PackagesBuilt().insert(files);
  return trial;
}
