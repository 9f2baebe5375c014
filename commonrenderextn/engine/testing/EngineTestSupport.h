// Shared by the engine's test programs.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace enginetest {

// Test name of a table case from its "name" text: letters and digits kept, the rest '_'.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
  }
};

}  // namespace enginetest
