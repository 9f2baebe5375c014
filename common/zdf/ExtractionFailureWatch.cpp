#include "common/zdf/ExtractionFailureWatch.h"

namespace {

struct LastFailure {
  uint64_t count = 0;
  DWORD error = 0;
  std::u16string destination;
};

LastFailure& ThisThreads() {
  thread_local LastFailure failure;
  return failure;
}

}  // namespace

ExtractionFailureWatch::ExtractionFailureWatch() : m_failuresBefore(ThisThreads().count) {}

DWORD ExtractionFailureWatch::Error() const {
  return ThisThreads().count != m_failuresBefore ? ThisThreads().error : 0;
}

std::u16string ExtractionFailureWatch::Destination() const {
  return ThisThreads().count != m_failuresBefore ? ThisThreads().destination : std::u16string();
}

void ExtractionFailureWatch::Record(LPCWSTR destination, DWORD error) {
  LastFailure& failure = ThisThreads();
  ++failure.count;
  failure.error = error;
  failure.destination = destination != nullptr ? destination : u"";
}
