/*
 * Checks FolderListings against real folders and files: look-ups must follow files as they come
 * and go, and a missing folder must give back the name as spelled.
 */
#include "FolderListings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FreshSystemRootTest.h"

namespace {

using standin::kernel::FolderListings;

class FolderListingsTest : public standin::testing::FreshSystemRootTest {
 protected:
  // Creating the folder again does no harm, so each helper and test can call this without regard
  // to order.
  std::string Folder() {
    const std::string folder = Root() + "/listed";
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::string Find(FolderListings& listings, const std::u16string& name, bool expectFound) {
    // Starts as the opposite of what is expected, so the check fails if FindEntry leaves found
    // unset.
    bool found = !expectFound;
    const std::string entry = listings.FindEntry(Folder(), name, &found);
    EXPECT_EQ(found, expectFound) << entry;
    return entry;
  }
};

// With every listing kept, each change of the folder is still seen by the next look-up.
TEST_F(FolderListingsTest, KeptListingsFollowTheFolder) {
  // Without true, a folder changed this recently might not be kept, and the test would not reach
  // the kept listings.
  FolderListings listings(true);
  EXPECT_EQ(Find(listings, u"Config.cfg", false), "Config.cfg");
  ASSERT_TRUE(std::ofstream(Folder() + "/config.CFG").good());
  EXPECT_EQ(Find(listings, u"Config.cfg", true), "config.CFG");
  ASSERT_TRUE(std::ofstream(Folder() + "/Config.cfg").good());
  EXPECT_EQ(Find(listings, u"Config.cfg", true), "Config.cfg");  // the spelling itself first
  std::filesystem::remove(Folder() + "/Config.cfg");
  std::filesystem::remove(Folder() + "/config.CFG");
  EXPECT_EQ(Find(listings, u"CONFIG.CFG", false), "CONFIG.CFG");
}

TEST_F(FolderListingsTest, NoFolderNoEntry) {
  FolderListings listings;
  bool found = true;
  EXPECT_EQ(listings.FindEntry(Root() + "/missing", u"x", &found), "x");
  EXPECT_FALSE(found);
  ASSERT_TRUE(std::ofstream(Root() + "/plain").good());
  // Set again because the first look-up left it false, which would hide a missing assignment in
  // the second.
  found = true;
  EXPECT_EQ(listings.FindEntry(Root() + "/plain", u"x", &found), "x");
  EXPECT_FALSE(found);
}

}  // namespace
