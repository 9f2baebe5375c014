// The presentation object's entry points of the built library.
#include <gtest/gtest.h>
#include <windows.h>

#include "standin/Resources.h"
#include "uiplugin/contract/IZoruPresentationIntf.h"
#include "uiplugin/contract/ZoruRequestBlock.h"

namespace {

// Loads the built ocelview.dll from beside the test program and calls its two exports through
// function pointers, one making a presentation object and the other taking it back. SetUp resolves
// both before a test body runs, and TearDown unloads the library, so a test has to release its
// objects before it ends.
class PresentationObjectExports : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryW(standin::ModuleBesideProgram("ocelview.dll").c_str());
    ASSERT_NE(module, nullptr);
    create =
        reinterpret_cast<ZoruCreateInstanceProc>(reinterpret_cast<void*>(GetProcAddress(module, "CreateInstance")));
    release = reinterpret_cast<ZoruFreeInstanceProc>(reinterpret_cast<void*>(GetProcAddress(module, "FreeInstance")));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(release, nullptr);
  }
  void TearDown() override {
    // Google Test runs TearDown even after a fatal failure in SetUp, so the module may still be
    // null when loading failed.
    if (module != nullptr) FreeLibrary(module);
  }

  HMODULE module = nullptr;
  ZoruCreateInstanceProc create = nullptr;
  ZoruFreeInstanceProc release = nullptr;
};

TEST_F(PresentationObjectExports, AnObjectIsMadeAndGivenBackAndNullIsAccepted) {
  IZoruPresentationIntf* object = create(1);
  ASSERT_NE(object, nullptr);
  // Without a request block the object refuses to show anything.
  EXPECT_NE(object->ShowUI(nullptr, nullptr, nullptr, nullptr, nullptr, 1), 0u);
  EXPECT_EQ(release(object), 0);
  EXPECT_EQ(release(nullptr), 0);
}

TEST_F(PresentationObjectExports, EachCallMakesANewObject) {
  IZoruPresentationIntf* first = create(1);
  IZoruPresentationIntf* second = create(0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  release(first);
  release(second);
}

}  // namespace
