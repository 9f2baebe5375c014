// The library's manifest: an activation context made from the built ocelview.dll asks for the
// common controls of version 6.
#include <gtest/gtest.h>

#include "standin/ActivationContexts.h"
#include "standin/Resources.h"

namespace {

TEST(ManifestTest, TheLibraryCarriesManifestTwoForTheCommonControls) {
  const std::string manifest = standin::ManifestOf(standin::ModuleBesideProgram("ocelview.dll"), 2);
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(manifest.find("processorArchitecture=\"amd64\""), std::string::npos);
}

}  // namespace
