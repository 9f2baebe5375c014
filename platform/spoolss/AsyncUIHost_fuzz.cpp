// Any bytes as an asynchronous UI request: the host reads a library and an entry point only from a
// terminated text, and hands the entry point at least its minimum of data.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "AsyncUIHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<BYTE> request(data, data + size);
  const auto parsed = spoolss::AsyncUIHost::ParseRequest(request);
  if (parsed) {
    if (parsed->entryPoint.empty() || parsed->data.size() < spoolss::AsyncUIHost::MinimumDataBytes) abort();
    if (parsed->library.size() + parsed->entryPoint.size() > size / 2) abort();
  }
  return 0;
}
