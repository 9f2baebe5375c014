/*
 * Runs the configuration class against a real file under the current system root, checking the
 * exact bytes after edits, then the file's removal and the loading of a missing file.
 */
#include "tools/ocelctl/DebugConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JobInputTestSupport.h"
#include "standin/Paths.h"

namespace {

std::string ReadAll(const std::string& path) { return jobinputtest::ReadFile(path); }

}  // namespace

TEST(DebugConfigFile, EditsKeepOtherLinesAndTheirOrder) {
  DebugConfigFile config;
  // An output stream creates no folders, so the parent must exist before the file is opened.
  std::filesystem::create_directories(std::filesystem::path(config.HostPath()).parent_path());
  std::ofstream(config.HostPath(), std::ios::binary) << "LanguageID=1031\nlogs_debug=0,0,1\nnote\nlogs_debug=0,0,2\n";

  ASSERT_TRUE(config.Load());
  EXPECT_EQ(config.Get("logs_debug"), "0,0,2");  // the logger reads the last line
  // Both lines of this key become one at the first one's place, ahead of "note"; the new key below
  // goes to the end.
  config.Set("logs_debug", "0,0,5");
  config.Set("UserGeoID", "244");
  ASSERT_TRUE(config.Save());
  EXPECT_EQ(ReadAll(config.HostPath()), "LanguageID=1031\nlogs_debug=0,0,5\nnote\nUserGeoID=244\n");
  EXPECT_EQ(config.HostPath(), standin::HostPath(u"C:\\ZLOG\\DIRORI.cfg"));
}

TEST(DebugConfigFile, EmptyConfigurationRemovesTheFile) {
  DebugConfigFile config;
  config.Set("ForceLocalPort", "true");
  ASSERT_TRUE(config.Save());
  ASSERT_TRUE(std::filesystem::exists(config.HostPath()));
  config.Unset("ForceLocalPort");
  ASSERT_TRUE(config.Save());
  EXPECT_FALSE(std::filesystem::exists(config.HostPath()));
  EXPECT_TRUE(config.Load());
  EXPECT_FALSE(config.Get("ForceLocalPort"));
}
