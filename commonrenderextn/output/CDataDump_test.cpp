// The output buffer hands page data over in blocks of exactly 64 KB, the rest at each flush.
#include "commonrenderextn/output/CDataDump.h"

#include <gtest/gtest.h>

#include <vector>

#include "OutputTestSupport.h"

using outputtest::CRecordingDriverHelper;

namespace {

// The i / 256 term shifts each 256-byte run by one, so index 0 gives 0 and index 256 gives 1; with
// i * 7 alone all runs would be equal and bytes moved by 256 would go unnoticed.
std::vector<BYTE> Pattern(size_t size) {
  std::vector<BYTE> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 7 + i / 256);
  return bytes;
}

class DataDumpTest : public ::testing::Test {
 protected:
  DEVOBJ pdev{};
  CRecordingDriverHelper helper;
  // Declared after pdev and helper, so it is destroyed first: its destructor closes the buffer and
  // may still hand bytes to the helper.
  CDataDump dump{&pdev, &helper};
};

TEST_F(DataDumpTest, AFullBufferIsHandedOverAtOnce) {
  ASSERT_TRUE(dump.Open());
  const std::vector<BYTE> bytes = Pattern(65536);
  // The loop in Write also runs when the data exactly fills the free space, so the block leaves
  // without a call to Flush.
  EXPECT_TRUE(dump.Write(bytes.data(), 65536));
  EXPECT_EQ(dump.Count(), 0u);
  ASSERT_EQ(helper.blocks.size(), 1u);
  EXPECT_EQ(helper.blocks[0], bytes);
  EXPECT_EQ(helper.lastPdev, &pdev);
}

TEST_F(DataDumpTest, WritesSplitAcrossThe64KBoundary) {
  ASSERT_TRUE(dump.Open());
  const std::vector<BYTE> bytes = Pattern(70000);
  EXPECT_TRUE(dump.Write(bytes.data(), 70000));
  // 70000 - 65536 = 4464 bytes stay held, which leaves room for 61072 more.
  EXPECT_EQ(dump.Count(), 4464u);
  ASSERT_EQ(helper.sizes, std::vector<DWORD>{65536});
  EXPECT_TRUE(dump.Write(bytes.data(), 61072));  // fills the buffer exactly
  EXPECT_EQ(dump.Count(), 0u);
  EXPECT_TRUE(dump.Write(bytes.data(), 10));
  EXPECT_TRUE(dump.Close());
  ASSERT_EQ(helper.sizes, (std::vector<DWORD>{65536, 65536, 10}));
  // The second block joins the 4464-byte tail of the first write to the whole of the second one.
  std::vector<BYTE> second(bytes.begin() + 65536, bytes.end());
  second.insert(second.end(), bytes.begin(), bytes.begin() + 61072);
  EXPECT_EQ(helper.blocks[1], second);
}

TEST_F(DataDumpTest, AWriteOfSeveralBuffersHandsEachOver) {
  ASSERT_TRUE(dump.Open());
  const std::vector<BYTE> bytes = Pattern(3 * 65536 + 5);
  EXPECT_TRUE(dump.Write(bytes.data(), static_cast<DWORD>(bytes.size())));
  EXPECT_EQ(helper.sizes, (std::vector<DWORD>{65536, 65536, 65536}));
  EXPECT_EQ(dump.Count(), 5u);
}

TEST_F(DataDumpTest, FlushingAnEmptyBufferCallsNothing) {
  ASSERT_TRUE(dump.Open());
  // An empty buffer is a success, decided before the PDEV or a helper is looked at.
  EXPECT_TRUE(dump.Flush());
  EXPECT_TRUE(helper.sizes.empty());
}

TEST_F(DataDumpTest, AFailedHandOverDropsTheBytesAndTheRestOfTheWrite) {
  ASSERT_TRUE(dump.Open());
  helper.result = E_FAIL;
  const std::vector<BYTE> bytes = Pattern(70000);
  // The first 65536 bytes are tried and dropped; the loop then stops, so the other 4464 are
  // neither buffered nor sent.
  EXPECT_FALSE(dump.Write(bytes.data(), 70000));
  EXPECT_TRUE(dump.HasFailed());
  EXPECT_EQ(dump.Count(), 0u);
  EXPECT_EQ(helper.sizes, std::vector<DWORD>{65536});
  // Later writes carry on with an empty buffer.
  helper.result = S_OK;
  EXPECT_TRUE(dump.Write(bytes.data(), 100));
  EXPECT_TRUE(dump.Flush());
  EXPECT_EQ(helper.sizes, (std::vector<DWORD>{65536, 100}));
}

TEST_F(DataDumpTest, AFailedHandOverOfAnExactlyFullBufferIsReported) {
  ASSERT_TRUE(dump.Open());
  helper.result = E_FAIL;
  const std::vector<BYTE> bytes = Pattern(65536);
  // No bytes are left after the failed block here, so the FALSE comes from the last return of
  // Write and the flag from Flush.
  EXPECT_FALSE(dump.Write(bytes.data(), 65536));
  EXPECT_TRUE(dump.HasFailed());
}

TEST_F(DataDumpTest, TheSecondHelperIsPreferred) {
  CRecordingDriverHelper second;
  CDataDump preferring(&pdev, &helper, &second);
  ASSERT_TRUE(preferring.Open());
  EXPECT_TRUE(preferring.Write("abc", 3));
  EXPECT_TRUE(preferring.Flush());
  EXPECT_TRUE(helper.sizes.empty());
  EXPECT_EQ(second.sizes, std::vector<DWORD>{3});
}

TEST_F(DataDumpTest, NothingIsWrittenWithoutABufferAPdevOrAHelper) {
  // The fixture's dump is not open yet, so there is no buffer to append to.
  EXPECT_FALSE(dump.Write("abc", 3));
  CDataDump noPdev(nullptr, &helper);
  ASSERT_TRUE(noPdev.Open());
  // Write only copies while the buffer has room, so a missing PDEV or helper shows at the flush.
  EXPECT_TRUE(noPdev.Write("abc", 3));
  EXPECT_FALSE(noPdev.Flush());
  CDataDump noHelper(&pdev, nullptr);
  ASSERT_TRUE(noHelper.Open());
  EXPECT_TRUE(noHelper.Write("abc", 3));
  EXPECT_FALSE(noHelper.Flush());
  ASSERT_TRUE(dump.Open());
  EXPECT_FALSE(dump.Write(nullptr, 3));
  EXPECT_TRUE(dump.Write(nullptr, 0));
  EXPECT_TRUE(helper.sizes.empty());
}

}  // namespace
