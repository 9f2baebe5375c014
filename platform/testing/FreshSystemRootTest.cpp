// Each test's system root is a new temporary folder.
#include "FreshSystemRootTest.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "standin/SystemRoot.h"

namespace standin::testing {

void FreshSystemRootTest::SetUp() {
  previousRoot_ = SystemRoot();
  std::string pattern = (std::filesystem::temp_directory_path() / "ocel-test-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  ASSERT_NE(made, nullptr);
  root_ = made;
  SetSystemRoot(root_);
}

void FreshSystemRootTest::TearDown() {
  if (!previousRoot_.empty()) SetSystemRoot(previousRoot_);
  std::error_code ignored;
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

}  // namespace standin::testing
