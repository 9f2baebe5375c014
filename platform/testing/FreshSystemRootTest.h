// A test fixture that gives each test a fresh, empty system root of its own, removed afterwards;
// the program's own root comes back after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TemporaryRoot.h"

namespace standin::testing {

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
