/*
 * Counts failures per thread; a watch notes the count when it is made, and Last hands out the
 * stored failure only if the count has moved since.
 */
#include "common/zdf/ExtractionFailureWatch.h"

#include <utility>

namespace {

struct LastFailure {
  uint64_t count = 0;
  ExtractionFailureWatch::Failure failure;
};

LastFailure& ThisThreads() {
  thread_local LastFailure last;
  return last;
}

}  // namespace

ExtractionFailureWatch::ExtractionFailureWatch() : m_failuresBefore(ThisThreads().count) {}

// Must run on the thread that made the watch, whose count it compares.
ExtractionFailureWatch::Failure ExtractionFailureWatch::Last() const {
  return ThisThreads().count != m_failuresBefore ? ThisThreads().failure : Failure{};
}

void ExtractionFailureWatch::Record(Failure failure) {
  LastFailure& last = ThisThreads();
  ++last.count;
  last.failure = std::move(failure);
}
