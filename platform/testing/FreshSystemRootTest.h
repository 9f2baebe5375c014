// A test fixture that gives each test a fresh, empty system root of its own, removed afterwards;
// the program's own root comes back after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace standin::testing {

// A new empty folder under the host's temporary folder for a system root; empty when none can be made.
std::string MakeTemporaryRoot();

class FreshSystemRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host folder of this test's root.
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  std::string previousRoot_;
};

}  // namespace standin::testing
