/*
 * Four threads each enter one shared section twice around every increment of a plain counter. A
 * lost update would leave the total below 40000, and a section without re-entry would hang.
 */
#include "common/diagnostics/CCSWrapper.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "common/diagnostics/CLock.h"

namespace {

TEST(CCSWrapperTest, GuardIsReentrantAndExcludesOtherThreads) {
  CCSWrapper section;
  int counter = 0;
  auto work = [&] {
    for (int index = 0; index < 10000; ++index) {
      CLock<CCSWrapper> outer(&section);
      CLock<CCSWrapper> inner(&section);  // the owner may enter again
      ++counter;
    }
  };
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, 40000);
}

}  // namespace
