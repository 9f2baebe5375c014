#include "tools/ocelctl/Verb.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>

#include "common/diagnostics/VOZException.h"

namespace {

// A verb whose one action ends as the test asks.
class EndingVerb : public Verb {
 public:
  explicit EndingVerb(std::function<int()> body) : m_body(std::move(body)) {}
  std::string Name() const override { return "ending"; }
  std::string Summary() const override { return "ends"; }
  std::string Usage() const override { return "usage: ocelctl ending\n"; }

 protected:
  std::vector<Action> Actions() override {
    return {{"", {}, {}, [this](const Arguments&, const CommandReport&, std::ostream&) { return m_body(); }}};
  }

 private:
  std::function<int()> m_body;
};

TEST(VerbTest, AnExceptionThatEndsTheActionFailsTheCommandWithOneLine) {
  const struct {
    const char* name;
    std::function<int()> body;
    int code;
    const char* error;
  } cases[] = {
      {"finishes", [] { return kExitOk; }, kExitOk, ""},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, kExitFailure, "ocelctl ending: out of memory\n"},
      {"a library's out of memory", []() -> int { throw VOZException(E_OUTOFMEMORY); }, kExitFailure,
       "ocelctl ending: out of memory\n"},
      {"a library's own failure", []() -> int { throw VOZException(ERROR_INVALID_DATA); }, kExitFailure,
       "ocelctl ending: an internal error ended it\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EndingVerb verb(c.body);
    std::ostringstream out, err;
    EXPECT_EQ(verb.Run({}, out, err), c.code);
    EXPECT_EQ(err.str(), c.error);
  }
}

// A command whose output could not be written whole fails, whatever its action answered: a ticket
// cut short by a stream that ran out of memory was reported written.
TEST(VerbTest, OutputNotWrittenWholeFailsTheCommand) {
  for (const bool refused : {false, true}) {
    EndingVerb verb([] { return kExitOk; });
    std::ostringstream out, err;
    if (refused) out.setstate(std::ios::badbit);
    EXPECT_EQ(verb.Run({}, out, err), refused ? kExitFailure : kExitOk);
    EXPECT_EQ(err.str(), refused ? "ocelctl ending: its output could not be written whole\n" : "");
  }
}

}  // namespace
