// Each test's system root is a new temporary folder.
#include "FreshSystemRootTest.h"

#include <filesystem>
#include <system_error>

#include "TemporaryRoot.h"
#include "standin/SystemRoot.h"

namespace standin::testing {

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
