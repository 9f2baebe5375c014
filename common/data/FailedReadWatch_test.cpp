/*
 * Checks that a watch ignores failures counted before it was made or on another thread, and that
 * asking does not clear its answer.
 */
#include "common/data/FailedReadWatch.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/data/DatabaseStatement.h"

namespace {

TEST(FailedReadWatchTest, SeesOnlyTheFailedReadsOfItsThreadSinceItWasMade) {
  DatabaseStatement::NoteFailedRead();
  const FailedReadWatch watch;
  EXPECT_FALSE(watch.Failed()) << "a read that failed before the watch was made";

  bool otherThreadSawItsOwn = false;
  std::thread([&] {
    // Made on the new thread, so it compares against that thread's own counter.
    const FailedReadWatch other;
    DatabaseStatement::NoteFailedRead();
    otherThreadSawItsOwn = other.Failed();
  }).join();
  EXPECT_TRUE(otherThreadSawItsOwn);
  EXPECT_FALSE(watch.Failed()) << "a read that failed on another thread";

  DatabaseStatement::NoteFailedRead();
  EXPECT_TRUE(watch.Failed());
  EXPECT_TRUE(watch.Failed()) << "asking again";
}

}  // namespace
