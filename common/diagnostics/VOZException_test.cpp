/*
 * Replaces this program's array new and delete so that a chosen allocation can fail, then checks
 * how the exception fills, copies and logs its texts. A test arms the countdown just before
 * building an exception and disarms it right after. Log records are drained before each test, so
 * the counts belong to that test alone.
 */
#include "common/diagnostics/VOZException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "ZLogTestSupport.h"

// Array allocations of this test program can be made to fail: the countdown names the allocation
// (1 the next one) that throws std::bad_alloc.
namespace {
// 0 means disarmed. The counter is per thread, so allocations on other threads cannot use it up.
thread_local int t_arrayAllocationsUntilFailure = 0;
}  // namespace

void* operator new[](std::size_t size) {
  // With 2, the first call lowers the counter to 1 and succeeds, and the second reaches 0 and
  // throws. The counter then stays at 0, so later allocations, including those made while logging
  // the failure, succeed.
  if (t_arrayAllocationsUntilFailure > 0 && --t_arrayAllocationsUntilFailure == 0) throw std::bad_alloc();
  // malloc(0) may return null, which would look like a failure, so an empty request takes one
  // byte.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
// Goes through the throwing form, so these allocations count down too.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
// Blocks come from malloc, so each delete form must hand them to free.
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

class VOZExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override { zlogtest::TakeProcessLog(); }
  // Disarms the countdown even when a failed assertion ends a test early.
  void TearDown() override { t_arrayAllocationsUntilFailure = 0; }
};

void ExpectTexts(const VOZException& exception, const char* first, const char* second, const char* third) {
  auto same = [](const char* actual, const char* expected) {
    // A null expectation demands a null pointer, which is distinct from the text "NULL".
    return expected ? actual && std::string(actual) == expected : actual == nullptr;
  };
  EXPECT_TRUE(same(exception.FirstText(), first));
  EXPECT_TRUE(same(exception.SecondText(), second));
  EXPECT_TRUE(same(exception.ThirdText(), third));
}

TEST_F(VOZExceptionTest, NewExceptionHoldsTheCodeAndNullTexts) {
  const VOZException exception(E_OUTOFMEMORY);
  EXPECT_EQ(exception.Code(), E_OUTOFMEMORY);
  ExpectTexts(exception, "NULL", "NULL", "NULL");
}

TEST_F(VOZExceptionTest, CopyHasItsOwnTexts) {
  const VOZException original(ERROR_INVALID_DATA);
  const VOZException copy(original);
  EXPECT_EQ(copy.Code(), ERROR_INVALID_DATA);
  ExpectTexts(copy, "NULL", "NULL", "NULL");
  EXPECT_NE(copy.FirstText(), original.FirstText());
  EXPECT_NE(copy.ThirdText(), original.ThirdText());
}

TEST_F(VOZExceptionTest, FailedAllocationIsLoggedAndCopiesAsNull) {
  // The first text is allocated, the second allocation throws, and the third is never tried.
  t_arrayAllocationsUntilFailure = 2;
  const VOZException damaged(E_FAIL);
  t_arrayAllocationsUntilFailure = 0;
  ExpectTexts(damaged, "NULL", nullptr, nullptr);
  const std::vector<zlogtest::LogRecordText> records = zlogtest::TakeProcessLog();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, u"General exception caught");
  EXPECT_EQ(records[0].classAndMethod, u"VOZException::VOZException");
  EXPECT_EQ(records[0].categories, u"Exception");

  // A null source text becomes "NULL", so the copy regains three texts.
  const VOZException copy(damaged);
  EXPECT_EQ(copy.Code(), E_FAIL);
  ExpectTexts(copy, "NULL", "NULL", "NULL");
}

TEST_F(VOZExceptionTest, ThrowLogsThenThrowsTheCode) {
  try {
    ThrowVOZException(u"CZoruWidget::Create", 88, E_OUTOFMEMORY, u"Allocation failed");
    FAIL() << "nothing thrown";
  } catch (const VOZException& caught) {
    EXPECT_EQ(caught.Code(), E_OUTOFMEMORY);
    ExpectTexts(caught, "NULL", "NULL", "NULL");
  }
  const std::vector<zlogtest::LogRecordText> records = zlogtest::TakeProcessLog();
  ASSERT_EQ(records.size(), 1u);
  // E_OUTOFMEMORY is 0x8007000E, which %d prints as the signed value -2147024882.
  EXPECT_EQ(records[0].message, u"Throwing error = -2147024882 message = Allocation failed");
  EXPECT_EQ(records[0].classAndMethod, u"CZoruWidget::Create");
  EXPECT_EQ(records[0].categories, u"Exception");
  EXPECT_EQ(records[0].line, u"88");
}

}  // namespace
