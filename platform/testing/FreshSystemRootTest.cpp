// Each test's system root is a new temporary folder.
#include "FreshSystemRootTest.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "standin/SystemRoot.h"

namespace standin::testing {

std::string MakeTemporaryRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ocel-test-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

void FreshSystemRootTest::SetUp() {
  previousRoot_ = SystemRoot();
  root_ = MakeTemporaryRoot();
  ASSERT_FALSE(root_.empty());
  SetSystemRoot(root_);
}

void FreshSystemRootTest::TearDown() {
  if (!previousRoot_.empty()) SetSystemRoot(previousRoot_);
  std::error_code ignored;
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

}  // namespace standin::testing
