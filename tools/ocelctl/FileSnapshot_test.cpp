/*
 * Changes a file under the test's root while a snapshot lives, then compares what is on disk with
 * what was there before, for Restore() and for the destructor.
 */
#include "tools/ocelctl/FileSnapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"

namespace {

namespace fs = std::filesystem;

class FileSnapshotTest : public standin::testing::FreshSystemRootTest {
 protected:
  std::string Path() const { return Root() + "/ZLOG/DIRORI.cfg"; }
  void Write(const std::string& bytes) const {
    fs::create_directories(fs::path(Path()).parent_path());
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << bytes;
  }
  // nullopt for a missing file keeps it distinct from an empty one.
  std::optional<std::string> Read() const {
    if (!fs::exists(Path())) return std::nullopt;
    return jobinputtest::ReadFile(Path());
  }
};

TEST_F(FileSnapshotTest, PutsBackTheBytesOrTheAbsenceByRestoreOrAtTheEndOfItsScope) {
  // The length is given because of the zero byte: 17 + 17 + 2 + 4 = 40; without it the string
  // would stop at 35.
  const std::string awkward("LanguageID=1031\r\nlogs_debug=0,0,1\n\xff\x00tail", 40);
  for (const std::optional<std::string>& before :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(awkward)}) {
    fs::remove_all(Root() + "/ZLOG");
    if (before) Write(*before);
    {
      FileSnapshot snapshot(Path());
      ASSERT_TRUE(snapshot.Taken());
      Write("logs_debug=0,0,5\n");
      EXPECT_TRUE(snapshot.Restore());
      EXPECT_EQ(Read(), before);
      Write("changed again");
      EXPECT_TRUE(snapshot.Restore());  // once only
      EXPECT_EQ(Read(), "changed again");
    }
    {
      // This one takes "changed again", not the bytes of the first snapshot.
      FileSnapshot snapshot(Path());
      Write("logs_debug=0,0,5\n");
    }
    EXPECT_EQ(Read(), "changed again");
  }
}

TEST_F(FileSnapshotTest, TheScopeEndPutsItBackWhenNothingElseDid) {
  Write("kept");
  {
    FileSnapshot snapshot(Path());
    // The folder goes too, so the destructor has to create it before writing.
    fs::remove_all(Root() + "/ZLOG");
  }
  EXPECT_EQ(Read(), "kept");
  {
    // Removed before the snapshot is made, so that it records an absence.
    fs::remove(Path());
    FileSnapshot snapshot(Path());
    Write("made by the command");
  }
  EXPECT_EQ(Read(), std::nullopt);
}

}  // namespace
