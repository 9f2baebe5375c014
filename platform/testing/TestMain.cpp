// Runs a test program in a fresh system root of its own, removed afterwards. Modules named
// without a path are found beside the test program (where the build puts every module) unless
// OCEL_MODULE_PATH says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "FreshSystemRootTest.h"
#include "standin/SystemRoot.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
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
