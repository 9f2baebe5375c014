// The raw command list sorted into phases, the phase marks and the copy kept over a PDEV reset.
#include "commonrenderextn/output/COrderedDriverCmds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "common/diagnostics/VOZException.h"
#include "SettingsTestSupport.h"

using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

// A raw list as the settings carry it: 12 + 8n bytes, the pairs from offset 4.
std::vector<BYTE> RawList(const std::vector<std::pair<LONG, LONG>>& entries, DWORD count) {
  // Eight zero bytes remain behind the last pair, as the header and the entries need only 4 + 8n.
  std::vector<BYTE> block(12 + 8 * entries.size(), 0);
  // The count is a separate argument so that a test can claim more entries than it supplies.
  std::memcpy(block.data(), &count, 4);
  for (size_t i = 0; i < entries.size(); ++i) {
    std::memcpy(block.data() + 4 + 8 * i, &entries[i].first, 4);
    std::memcpy(block.data() + 8 + 8 * i, &entries[i].second, 4);
  }
  return block;
}

std::vector<BYTE> RawList(const std::vector<std::pair<LONG, LONG>>& entries) {
  return RawList(entries, static_cast<DWORD>(entries.size()));
}

// Gives the code of the exception the constructor throws, or 0 when it accepts the list. An empty
// block is passed as a null pointer, and the size is separate so that a block can be declared
// shorter than it is.
LONG ThrownCode(const std::vector<BYTE>& block, DWORD size) {
  try {
    COrderedDriverCmds commands(block.empty() ? nullptr : block.data(), size);
  } catch (const VOZException& error) {
    return error.Code();
  }
  return 0;
}

TEST(OrderedDriverCmdsTest, EntriesGoToThePhaseOfTheirScopeInListOrder) {
  // The two commands of scope 1 are split by one of scope 0, which shows that sorting keeps the
  // list order within a phase.
  const std::vector<BYTE> block = RawList({{73, 1}, {1, 0}, {74, 1}, {32, 5}});
  COrderedDriverCmds commands(block.data(), static_cast<DWORD>(block.size()));
  EXPECT_EQ(commands.RawCommandCount(), 4u);
  EXPECT_EQ(commands.GetCmdCount(0), 1);
  EXPECT_EQ(commands.GetCmdCount(1), 2);
  EXPECT_EQ(commands.GetCmdCount(2), 0);
  EXPECT_EQ(commands.GetCmdCount(5), 1);
  EXPECT_EQ(commands.GetCmdID(1, 0), 73u);
  EXPECT_EQ(commands.GetCmdID(1, 1), 74u);
  EXPECT_EQ(commands.GetCmdID(0, 0), 1u);
  EXPECT_EQ(commands.GetCmdID(5, 0), 32u);
}

TEST(OrderedDriverCmdsTest, EightyFiveEntriesAreAcceptedEightySixRefused) {
  // All 85 entries share phase 2, which fills that phase's array to its last slot.
  std::vector<std::pair<LONG, LONG>> entries(85, {6, 2});
  const std::vector<BYTE> full = RawList(entries);
  COrderedDriverCmds commands(full.data(), static_cast<DWORD>(full.size()));
  EXPECT_EQ(commands.GetCmdCount(2), 85);
  entries.push_back({6, 2});
  const std::vector<BYTE> tooMany = RawList(entries);
  // The block is long enough for its 86 entries, so the refusal comes from the count and not from
  // the size.
  EXPECT_EQ(ThrownCode(tooMany, static_cast<DWORD>(tooMany.size())), ERROR_INVALID_DATA);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Throwing message = pRawList invalid cmd count"));
}

TEST(OrderedDriverCmdsTest, AMissingOrShortListIsRefused) {
  EXPECT_EQ(ThrownCode({}, 0), ERROR_INVALID_DATA);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Throwing message = pRawList invalid"));
  // A count that claims more entries than the block holds.
  const std::vector<BYTE> block = RawList({{1, 0}}, 40);
  // 40 entries need 4 + 40 * 8 = 324 bytes, while the block has 12 + 8 = 20.
  EXPECT_EQ(ThrownCode(block, static_cast<DWORD>(block.size())), ERROR_INVALID_DATA);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"Throwing message = pRawList invalid size"));
  // Three bytes cannot hold the count, so the list is refused before the count is read.
  EXPECT_EQ(ThrownCode(block, 3), ERROR_INVALID_DATA);
}

TEST(OrderedDriverCmdsTest, AScopeOutsideTheSixPhasesIsLeftOut) {
  // Scopes 6 and -1 lie just outside the two ends of the valid range 0 to 5.
  const std::vector<BYTE> block = RawList({{1, 0}, {99, 6}, {98, -1}, {6, 2}});
  COrderedDriverCmds commands(block.data(), static_cast<DWORD>(block.size()));
  LONG total = 0;
  for (DWORD phase = 0; phase < COrderedDriverCmds::PhaseCount; ++phase) total += commands.GetCmdCount(phase);
  // Only commands 1 and 6 are kept out of the four raw entries.
  EXPECT_EQ(total, 2);
  const std::vector<std::u16string> log = TakeLogMessages();
  EXPECT_TRUE(Contains(log, u"Command 99 has the invalid scope 6"));
  EXPECT_TRUE(Contains(log, u"Command 98 has the invalid scope -1"));
}

TEST(OrderedDriverCmdsTest, APhaseIsProcessedWhenAllItsIdsWereFetched) {
  const std::vector<BYTE> block = RawList({{73, 1}, {74, 1}});
  COrderedDriverCmds commands(block.data(), static_cast<DWORD>(block.size()));
  // A phase with no id fetched is simply not processed; the exception is kept for one that was
  // begun and not finished.
  EXPECT_FALSE(commands.CmdsAreProcessed(1));
  // Fetching the first of two ids marks the phase started but not finished.
  commands.GetCmdID(1, 0);
  TakeLogMessages();
  try {
    commands.CmdsAreProcessed(1);
    FAIL() << "a half-emitted phase must throw";
  } catch (const VOZException& error) {
    EXPECT_EQ(error.Code(), 13);
  }
  const std::vector<std::u16string> log = TakeLogMessages();
  // Two messages are expected: one as the exception is raised and one from the scope guard as it
  // leaves CmdsAreProcessed.
  EXPECT_TRUE(Contains(log, u"Throwing error = 13 message = list in unknown state"));
  EXPECT_TRUE(Contains(log, u"Throwing message = General Exception caught. Rethrowing the Exception"));
  // The exception changed no marks, so fetching the remaining id still completes the phase.
  commands.GetCmdID(1, 1);
  EXPECT_TRUE(commands.CmdsAreProcessed(1));
  commands.ClearPhaseMarks(1);
  // With both marks cleared the phase reads as not started, so the answer is FALSE rather than an
  // exception.
  EXPECT_FALSE(commands.CmdsAreProcessed(1));
}

TEST(OrderedDriverCmdsTest, ACopyKeepsTheJobMarksAndClearsThePagesMarks) {
  const std::vector<BYTE> block = RawList({{1, 0}, {73, 1}, {6, 2}, {7, 3}, {8, 4}, {32, 5}});
  COrderedDriverCmds commands(block.data(), static_cast<DWORD>(block.size()));
  // Each phase holds one id, so this single fetch marks all six both started and finished.
  for (DWORD phase = 0; phase < COrderedDriverCmds::PhaseCount; ++phase) commands.GetCmdID(phase, 0);
  const COrderedDriverCmds copy(commands);
  EXPECT_EQ(copy.RawCommandCount(), 6u);
  for (DWORD phase : {0u, 1u, 4u, 5u}) EXPECT_TRUE(copy.CmdsAreProcessed(phase)) << phase;
  // Both marks have to be cleared in the copy: with only the finished mark gone, this call would
  // throw.
  for (DWORD phase : {2u, 3u}) EXPECT_FALSE(copy.CmdsAreProcessed(phase)) << phase;
  // Clearing marks leaves the commands in place, so the page's command can be fetched again after
  // the reset.
  EXPECT_EQ(copy.GetCmdCount(2), 1);
}

TEST(OrderedDriverCmdsTest, PhasesAndIndexesOutOfRangeAreRefused) {
  const std::vector<BYTE> block = RawList({{1, 0}});
  COrderedDriverCmds commands(block.data(), static_cast<DWORD>(block.size()));
  EXPECT_EQ(commands.GetCmdCount(6), 0);
  // Phase 0 holds one id, so index 1 is the first one past its end.
  EXPECT_EQ(commands.GetCmdID(0, 1), 0u);
  EXPECT_EQ(commands.GetCmdID(7, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The refused fetch above set no mark, so phase 0 still counts as not started.
  EXPECT_FALSE(commands.CmdsAreProcessed(0));
  // A phase out of range gives FALSE and does not throw, unlike a half-fetched one.
  EXPECT_FALSE(commands.CmdsAreProcessed(9));
}

}  // namespace
