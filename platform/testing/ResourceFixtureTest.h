// A test fixture with rsrc_fixture.dll loaded, the resource compiler's fixture module built beside
// the test program: strings 1, 15, 16, 3073, 3074 in 1033 and 1, 3073 in 3079; a raw resource
// SAMPLETYPE/SAMPLE and one of type 10 name 7 in 3079; its version resource in 1033. The locale is
// the default one when a test starts and after it ends.
#pragma once

#include <gtest/gtest.h>

#include "standin/Locale.h"
#include "standin/Resources.h"
#include "windows.h"

namespace standin::testing {

class ResourceFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::ResetLocale();
    m_module = LoadLibraryW(standin::ModuleBesideProgram("rsrc_fixture.dll").c_str());
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override {
    if (m_module) FreeLibrary(m_module);
    standin::ResetLocale();
  }

  HMODULE m_module = nullptr;
};

}  // namespace standin::testing
