// The printer stream leaves in the order the job made it: page data before the command that follows
// it, without the caller handing the buffer over.
#include "commonrenderextn/output/CJobOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutputTestSupport.h"
#include "commonrenderextn/output/CDataDump.h"

namespace {

class JobOutputTest : public ::testing::Test {
 protected:
  // What reached the printer so far, in order, page data as "page:" and commands as "command:".
  std::vector<std::string> Stream() {
    // The index lives in the fixture, so a block already moved into the stream is not added again
    // by a later call.
    for (; handedOver < helper.blocks.size(); ++handedOver) {
      stream.push_back("page:" + std::string(helper.blocks[handedOver].begin(), helper.blocks[handedOver].end()));
    }
    return stream;
  }
  BOOL Command(const void* bytes, DWORD length) {
    // Blocks recorded before this command must enter the stream first; otherwise they would be
    // appended after it and the order under test would be lost.
    Stream();
    stream.push_back("command:" + std::string(static_cast<const char*>(bytes), length));
    return commandAnswer;
  }

  DEVOBJ pdev{};
  outputtest::CRecordingDriverHelper helper;
  CDataDump dump{&pdev, &helper};
  // The lambda runs only inside WriteCommand, so it may use the members declared after it, which
  // are built by then.
  CJobOutput output{[this](const void* bytes, DWORD length) { return Command(bytes, length); }};
  std::vector<std::string> stream;
  size_t handedOver = 0;
  BOOL commandAnswer = TRUE;
};

TEST_F(JobOutputTest, PageDataHeldBeforeACommandLeavesFirst) {
  ASSERT_TRUE(dump.Open());
  output.SetPageData(&dump);
  EXPECT_TRUE(dump.Write("null", 4));
  EXPECT_TRUE(output.WriteCommand("UEL", 3));
  EXPECT_TRUE(dump.Write("page1", 5));
  // Two writes without a command between them stay in the buffer together and leave as the single
  // block "page1+".
  EXPECT_TRUE(dump.Write("+", 1));
  EXPECT_TRUE(output.WriteCommand("EOJ", 3));
  EXPECT_EQ(Stream(), (std::vector<std::string>{"page:null", "command:UEL", "page:page1+", "command:EOJ"}));
}

TEST_F(JobOutputTest, ACommandWithoutPageDataGoesAlone) {
  // With no buffer set, handing over page data counts as done and only the command goes.
  EXPECT_TRUE(output.WriteCommand("UEL", 3));
  ASSERT_TRUE(dump.Open());
  output.SetPageData(&dump);
  // Here a buffer is set but empty, so its flush returns before calling the helper.
  EXPECT_TRUE(output.WriteCommand("JOB", 3));
  EXPECT_EQ(Stream(), (std::vector<std::string>{"command:UEL", "command:JOB"}));
  EXPECT_TRUE(helper.blocks.empty());
}

TEST_F(JobOutputTest, TheAnswerIsTheCommandsEvenWhenThePageDataFailed) {
  ASSERT_TRUE(dump.Open());
  output.SetPageData(&dump);
  EXPECT_TRUE(dump.Write("page", 4));
  helper.result = E_FAIL;
  // The flush fails and drops "page", yet the command is still sent and its TRUE is the answer.
  EXPECT_TRUE(output.WriteCommand("EOJ", 3));
  commandAnswer = FALSE;
  EXPECT_FALSE(output.WriteCommand("EOJ", 3));
  EXPECT_EQ(dump.Count(), 0u);
}

TEST_F(JobOutputTest, AnEndedPageLeavesWhole) {
  ASSERT_TRUE(dump.Open());
  output.SetPageData(&dump);
  EXPECT_TRUE(dump.Write("page", 4));
  EXPECT_TRUE(output.EndPage());
  EXPECT_EQ(Stream(), (std::vector<std::string>{"page:page"}));
  EXPECT_TRUE(dump.Write("more", 4));
  helper.result = E_FAIL;
  // Unlike WriteCommand, EndPage has no command to answer for and returns the result of the flush
  // itself.
  EXPECT_FALSE(output.EndPage());
}

}  // namespace
