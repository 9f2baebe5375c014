/*
 * Checks the life of an activation context, from a module's manifest resource to the release of
 * its last reference. The fixture names a module with manifest resources and builds requests for
 * it, which the tests alter to reach other paths. Contexts are made from a path or a loaded
 * module, activated, and observed through the manifest and source that are active on the thread.
 * Each test must undo its activations, because the stack belongs to the thread and would carry
 * over into the next test run on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "standin/ActivationContexts.h"
#include "standin/Resources.h"
#include "windows.h"

namespace {

class ActivationContextTest : public ::testing::Test {
 protected:
  void SetUp() override { m_path = standin::ModuleBesideProgram("rsrc_manifest_fixture.dll"); }

  // The request keeps the source pointer as given, so the caller's string must outlive it.
  ACTCTXW Request(LPCWSTR source, WORD manifestId) {
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = source;
    request.lpResourceName = MAKEINTRESOURCEW(manifestId);
    return request;
  }

  std::u16string m_path;
};

TEST_F(ActivationContextTest, OnlyAModuleWithThatManifestMakesAContext) {
  const std::u16string plain = standin::ModuleBesideProgram("rsrc_fixture.dll");
  struct Case {
    std::u16string source;
    WORD id;
    DWORD error;  // 0: made
  } cases[] = {
      {m_path, 2, 0},
      {m_path, 3, ERROR_SXS_CANT_GEN_ACTCTX},  // a type-24 resource that is no manifest
      {m_path, 4, ERROR_RESOURCE_NAME_NOT_FOUND},
      {plain, 2, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {standin::ModuleBesideProgram("none.dll"), 2, ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    const ACTCTXW request = Request(c.source.c_str(), c.id);
    // Cleared so that an error left by the previous case cannot pass for this one's.
    SetLastError(0);
    HANDLE context = CreateActCtxW(&request);
    EXPECT_EQ(context != INVALID_HANDLE_VALUE, c.error == 0) << c.id;
    if (c.error != 0) {
      EXPECT_EQ(GetLastError(), c.error) << c.id;
    } else {
      ReleaseActCtx(context);
    }
  }
  // ManifestOf turns the failure to make a context into an empty string.
  EXPECT_EQ(standin::ManifestOf(plain, 2), "");
  EXPECT_NE(standin::ManifestOf(m_path, 2).find("<assembly"), std::string::npos);
  EXPECT_EQ(CreateActCtxW(nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ActivationContextTest, WithoutAResourceNameTheManifestIsResourceOne) {
  ACTCTXW request = Request(m_path.c_str(), 2);
  // Without the flag the 2 in lpResourceName is ignored and id 1 is looked up. The module has
  // manifests but none with that id, hence the name error and not the type error.
  request.dwFlags = 0;
  EXPECT_EQ(CreateActCtxW(&request), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ActivationContextTest, AContextFromALoadedModuleHandle) {
  HMODULE module = LoadLibraryW(m_path.c_str());
  ASSERT_NE(module, nullptr);
  // No path is given: the module handle alone must lead to the resources.
  ACTCTXW request = Request(nullptr, 2);
  request.dwFlags |= ACTCTX_FLAG_HMODULE_VALID;
  request.hModule = module;
  HANDLE context = CreateActCtxW(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE);
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(ActivateActCtx(context, &cookie));
  // The source was filled in from the module's file name, so it must equal the path the module was
  // loaded from.
  EXPECT_EQ(standin::ActiveManifestSource(), m_path);
  EXPECT_TRUE(DeactivateActCtx(0, cookie));
  ReleaseActCtx(context);
  FreeLibrary(module);
}

TEST_F(ActivationContextTest, ActivationsNestPerThreadAndEndInnermostFirst) {
  const ACTCTXW request = Request(m_path.c_str(), 2);
  HANDLE context = CreateActCtxW(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE);
  EXPECT_EQ(standin::ActiveManifest(), "");

  ULONG_PTR outer = 0, inner = 0;
  ASSERT_TRUE(ActivateActCtx(context, &outer));
  EXPECT_NE(standin::ActiveManifest().find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_EQ(standin::ActiveManifestSource(), m_path);
  HANDLE current = nullptr;
  ASSERT_TRUE(GetCurrentActCtx(&current));
  EXPECT_EQ(current, context);
  // Gives back the reference GetCurrentActCtx added. Without this the count would stay above zero
  // and the stale-handle check at the end would fail.
  ReleaseActCtx(current);

  // The default context on top hides the module's until it ends.
  ASSERT_TRUE(ActivateActCtx(nullptr, &inner));
  EXPECT_EQ(standin::ActiveManifest(), "");
  ASSERT_TRUE(GetCurrentActCtx(&current));
  EXPECT_EQ(current, nullptr);

  // The outer activation is not on top, so ending it without the force flag is refused and leaves
  // the stack unchanged.
  EXPECT_FALSE(DeactivateActCtx(0, outer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_EARLY_DEACTIVATION));
  EXPECT_TRUE(DeactivateActCtx(0, inner));
  // The cookie was popped by the line before, so a second use finds no entry.
  EXPECT_FALSE(DeactivateActCtx(0, inner));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_INVALID_DEACTIVATION));
  EXPECT_FALSE(standin::ActiveManifest().empty());
  EXPECT_TRUE(DeactivateActCtx(0, outer));
  EXPECT_EQ(standin::ActiveManifest(), "");

  // A forced early end also ends the activations above it; an active context outlives its release.
  ASSERT_TRUE(ActivateActCtx(context, &outer));
  ASSERT_TRUE(ActivateActCtx(nullptr, &inner));
  // The count goes from 2 to 1 here, as the outer activation still holds the context. The forced
  // end below takes it to 0 and frees it.
  ReleaseActCtx(context);
  EXPECT_TRUE(DeactivateActCtx(DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION, outer));
  EXPECT_EQ(standin::ActiveManifest(), "");
  // Released and no longer active: the handle names nothing.
  EXPECT_FALSE(ActivateActCtx(context, &outer));
  // Even the default context cannot be activated without somewhere to put the cookie.
  EXPECT_FALSE(ActivateActCtx(nullptr, nullptr));
}

}  // namespace
