/*
 * Checks the activation context against a real library that carries the manifest and against the
 * test program, which has none. The fixture loads the library for each test and clears the
 * remembered module afterwards, because that module is process-wide state.
 */
#include "presentation/frames/LibraryActivation.h"

#include <gtest/gtest.h>

#include "common/diagnostics/ZoruStatus.h"
#include "standin/ActivationContexts.h"
#include "standin/Resources.h"

namespace {

class LibraryActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryW(standin::ModuleBesideProgram("ocelview.dll").c_str());
    ASSERT_NE(library, nullptr);
  }
  void TearDown() override {
    SetPresentationModule(nullptr);
    // TearDown also runs when the load in SetUp failed, hence the null check.
    if (library != nullptr) FreeLibrary(library);
  }
  HMODULE library = nullptr;
};

TEST_F(LibraryActivationTest, TheLibrarysManifestIsActiveForTheScope) {
  {
    LibraryActivation activation(library);
    EXPECT_TRUE(activation.Active());
    EXPECT_NE(standin::ActiveManifest().find("Microsoft.Windows.Common-Controls"), std::string::npos);
  }
  // Leaving the inner scope must have taken the manifest out of effect again.
  EXPECT_EQ(standin::ActiveManifest(), "");
}

TEST_F(LibraryActivationTest, AModuleWithoutTheManifestLeavesTheDefaultContext) {
  HANDLE context = nullptr;
  // The test program carries no manifest: a context is not made, and that is no failure.
  EXPECT_EQ(CreatePageActivationContext(GetModuleHandleW(nullptr), &context), ZORU_SUCCESS);
  EXPECT_EQ(context, INVALID_HANDLE_VALUE);
  LibraryActivation activation(GetModuleHandleW(nullptr));
  EXPECT_FALSE(activation.Active());
  // A null module is skipped before a context is attempted.
  LibraryActivation none(nullptr);
  EXPECT_FALSE(none.Active());
}

TEST_F(LibraryActivationTest, TheLibrarysContextIsMadeFromItsModule) {
  HANDLE context = nullptr;
  ASSERT_EQ(CreatePageActivationContext(library, &context), ZORU_SUCCESS);
  ASSERT_NE(context, INVALID_HANDLE_VALUE);
  // The direct call hands the handle to its caller, so the test releases it itself.
  ReleaseActCtx(context);
  EXPECT_EQ(CreatePageActivationContext(library, nullptr), ZORU_FAILURE);
  SetPresentationModule(library);
  EXPECT_EQ(PresentationModule(), library);
  // Without an argument the constructor takes the module remembered just above.
  LibraryActivation activation;
  EXPECT_TRUE(activation.Active());
}

}  // namespace
