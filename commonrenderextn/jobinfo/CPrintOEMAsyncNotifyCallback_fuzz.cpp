// Any bytes as the desktop's reply: the answer is 0 or 1 and the reading stays within the reply.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "commonrenderextn/jobinfo/CPrintOEMAsyncNotifyCallback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the reply's size, so that reading past it is caught.
  std::vector<BYTE> reply(data, data + size);
  const DWORD previous = size % 2;
  const DWORD answer =
      CPrintOEMAsyncNotifyCallback::EvaluateReply(reply.data(), static_cast<ULONG>(reply.size()), previous);
  if (answer > 1 || (reply.data() == nullptr && answer != previous)) abort();
  return 0;
}
