/*
 * Checks what the catching forms of CaughtAs.h answer, log and let through. The parameterised test
 * runs CaughtAsVoz over a body that returns or throws by choice and compares answer, last error
 * and log lines. Separate tests cover out of memory, which has to leave every form as an
 * exception, and the bool and void forms. The process log is shared, so a test that counts lines
 * empties it first.
 */
#include "common/diagnostics/CaughtAs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ZLogTestSupport.h"

namespace {

enum class Thrown { Nothing, OutOfMemory, VozCode, Other };

struct CaughtCase {
  const char* name;
  Thrown thrown;
  HRESULT answer;
  DWORD lastError;
  const char16_t* line;  // nullptr: no line
};

// S_FALSE is neither S_OK nor a failure code, so getting it back shows that the body's own answer
// was passed on.
HRESULT Answer(Thrown thrown) {
  switch (thrown) {
    case Thrown::OutOfMemory:
      throw std::bad_alloc();
    case Thrown::VozCode:
      throw VOZException(ERROR_INVALID_DATA);
    case Thrown::Other:
      throw std::runtime_error("broken");
    case Thrown::Nothing:
      break;
  }
  return S_FALSE;
}

class CaughtAsTest : public ::testing::TestWithParam<CaughtCase> {};

TEST_P(CaughtAsTest, AnswersWithOneLine) {
  const CaughtCase& caughtCase = GetParam();
  zlogtest::TakeProcessLog();
  // The guard built by CaughtAsVoz leaves lastErrorOnException at 0, so each row expects the 0 set
  // here to survive.
  SetLastError(0);
  const HRESULT answer = CaughtAsVoz(u"Inner::Method", 9, LogLevel::Exception, u"VOZException caught",
                                     u"General Exception caught", E_FAIL, [&] { return Answer(caughtCase.thrown); });
  EXPECT_EQ(answer, caughtCase.answer);
  EXPECT_EQ(GetLastError(), caughtCase.lastError);
  std::vector<std::u16string> lines;
  for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) {
    EXPECT_EQ(record.classAndMethod, u"Inner::Method");
    lines.push_back(record.message);
  }
  EXPECT_EQ(lines, caughtCase.line ? std::vector<std::u16string>{caughtCase.line} : std::vector<std::u16string>{});
}

// The VozCode row expects the bare code, cast to HRESULT and not converted; E_FAIL is kept for
// exceptions without a code of their own. Thrown::OutOfMemory has no row, as it gives no answer to
// compare.
INSTANTIATE_TEST_SUITE_P(Cases, CaughtAsTest,
                         ::testing::Values(CaughtCase{"Returns", Thrown::Nothing, S_FALSE, 0, nullptr},
                                           CaughtCase{"VozCode", Thrown::VozCode, ERROR_INVALID_DATA, 0,
                                                      u"VOZException caught"},
                                           CaughtCase{"Other", Thrown::Other, E_FAIL, 0, u"General Exception caught"}),
                         [](const ::testing::TestParamInfo<CaughtCase>& info) { return std::string(info.param.name); });

// Out of memory (of either kind) is never a method's own failure: it runs on without a line, to
// the exported entry, whatever the form.
TEST(CaughtAsTest, OutOfMemoryRunsOnWithoutALine) {
  zlogtest::TakeProcessLog();
  const auto voz = [](auto thrower) {
    return CaughtAsVoz(u"Inner::Method", 9, LogLevel::Exception, u"VOZException caught", u"General Exception caught",
                       E_FAIL, thrower);
  };
  EXPECT_THROW(voz([]() -> HRESULT { return Answer(Thrown::OutOfMemory); }), std::bad_alloc);
  // GuardedEntry compares the code with E_OUTOFMEMORY before it looks at the VOZException text, so
  // this one is rethrown although a text is given.
  EXPECT_THROW(voz([]() -> HRESULT { throw VOZException(E_OUTOFMEMORY); }), VOZException);
  EXPECT_THROW(static_cast<void>(CaughtAs(u"Inner::Method", 9, LogLevel::Exception, u"General Exception caught", false,
                                          []() -> bool { throw std::bad_alloc(); })),
               std::bad_alloc);
  // The void form wraps the body in a bool lambda; the exception has to pass through that layer
  // too.
  EXPECT_THROW(
      CaughtAs(u"Inner::Method", 9, LogLevel::Exception, u"General Exception caught", [] { throw std::bad_alloc(); }),
      std::bad_alloc);
  EXPECT_TRUE(zlogtest::TakeProcessLog().empty());
}

// GuardedEntry leaves bool out of the cast to Result: a nonzero code cast to bool would be true
// and read as success.
TEST(CaughtAsBoolTest, AVozExceptionOfABoolMethodIsItsFailureNotItsCode) {
  EXPECT_FALSE(CaughtAsVoz(u"Inner::Method", 1, LogLevel::Exception, u"VOZException caught", u"General", false,
                           []() -> bool { throw VOZException(ERROR_INVALID_DATA); }));
}

TEST(CaughtAsVoidTest, SwallowsAfterTheLine) {
  zlogtest::TakeProcessLog();
  bool ran = false;
  CaughtAs(u"Inner::Method", 1, LogLevel::Exception, u"General Exception caught", [&] {
    ran = true;
    throw std::runtime_error("broken");
  });
  EXPECT_TRUE(ran);
  const std::vector<zlogtest::LogRecordText> records = zlogtest::TakeProcessLog();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, u"General Exception caught");
}

}  // namespace
