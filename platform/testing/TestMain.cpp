// Runs a test program in a fresh system root of its own, removed afterwards. Modules named
// without a path are found beside the test program (where the build puts every module) unless
// OCEL_MODULE_PATH says otherwise. A test fails when it leaves the window system's modal script
// broken: a dialog or message box it did not expect, or one it expected that never came.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FreshSystemRootTest.h"
#include "standin/SystemRoot.h"

// The modal script of the window system (standin/ModalDialogs.h), weak: a program that shows no
// window does not link the window system, and then has no script to check.
namespace standin {
__attribute__((weak)) std::vector<std::u16string> ModalFaults();
__attribute__((weak)) size_t PendingDialogs();
__attribute__((weak)) void ClearModalDialogs();
}  // namespace standin

namespace {

std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (char16_t each : text) narrow.push_back(each < 0x80 ? static_cast<char>(each) : '?');
  return narrow;
}

// Checked as each test ends, before its result is reported, so that the failures are the test's.
class ModalScriptCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (standin::ModalFaults == nullptr || standin::PendingDialogs == nullptr ||
        standin::ClearModalDialogs == nullptr) {
      return;
    }
    for (const std::u16string& fault : standin::ModalFaults()) ADD_FAILURE() << Narrow(fault);
    if (standin::PendingDialogs() != 0) ADD_FAILURE() << "expected dialogs or message boxes never came";
    standin::ClearModalDialogs();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ModalScriptCheck);
  const std::string root = standin::testing::MakeTemporaryRoot();
  if (root.empty()) return 2;
  setenv("OCEL_SYSTEM_ROOT", root.c_str(), 1);
  standin::SetSystemRoot(root);
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) setenv("OCEL_MODULE_PATH", program.parent_path().c_str(), 0);
  int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(root);
  return result;
}
