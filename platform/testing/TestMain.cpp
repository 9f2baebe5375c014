// Runs a test program in a fresh system root of its own, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "standin/SystemRoot.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "ocel-test-XXXXXX").string();
  const char* root = mkdtemp(pattern.data());
  if (!root) return 2;
  setenv("OCEL_SYSTEM_ROOT", root, 1);
  standin::SetSystemRoot(root);
  int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(root);
  return result;
}
