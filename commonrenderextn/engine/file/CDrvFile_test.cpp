// The file reader: bounded reads, positions clamped to the file, the open failure's log line.
#include "engine/file/CDrvFile.h"

#include <gtest/gtest.h>

#include <string>

#include "ZLogTestSupport.h"

namespace {

constexpr WCHAR kPath[] = u"C:\\drvfile\\ten.bin";

TEST(DrvFile, ReadsNeverPassTheEnd) {
  zlogtest::WriteTextFile(kPath, "0123456789");
  CDrvFile file(kPath, CDrvFile::kRead);
  ASSERT_TRUE(file.ReOpen());
  EXPECT_EQ(10u, file.GetSize());
  char buffer[16] = {};
  EXPECT_EQ(4u, file.Read(buffer, 4));
  EXPECT_EQ("0123", std::string(buffer, 4));
  EXPECT_TRUE(file.SetPosition(8));
  EXPECT_EQ(2u, file.Read(buffer, 16));
  EXPECT_EQ("89", std::string(buffer, 2));
  EXPECT_EQ(0u, file.Read(buffer, 16));
  // A position past the end is clamped to it.
  // The clamped position is read back below.
  static_cast<void>(file.SetPosition(1000));
  EXPECT_EQ(10u, file.GetPosition());
  EXPECT_EQ(0u, file.Read(buffer, 1));
  EXPECT_EQ(1u, file.Close());
  EXPECT_FALSE(file.IsOpen());
  // Closing clears the mode: no further reads.
  EXPECT_EQ(0u, file.Read(buffer, 1));
}

TEST(DrvFile, OpensOnDemandAtTheKeptPosition) {
  zlogtest::WriteTextFile(kPath, "abcdef");
  CDrvFile file(kPath, CDrvFile::kRead);
  EXPECT_TRUE(file.SetPosition(3));
  char buffer[8] = {};
  EXPECT_EQ(3u, file.Read(buffer, 8));
  EXPECT_EQ("def", std::string(buffer, 3));

  CDrvFile writeOnly(kPath, CDrvFile::kWrite);
  EXPECT_EQ(0u, writeOnly.Read(buffer, 1));
}

TEST(DrvFile, MissingFileLogsItsPath) {
  zlogtest::TakeProcessLog();
  CDrvFile file(u"C:\\drvfile\\missing.bin", CDrvFile::kRead);
  EXPECT_FALSE(file.ReOpen());
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(u"Cannot open C:\\drvfile\\missing.bin file", log.back().message);
  EXPECT_EQ(u"CDrvFile::ReOpen", log.back().classAndMethod);
}

}  // namespace
