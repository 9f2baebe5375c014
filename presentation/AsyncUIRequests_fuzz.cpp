// Any bytes as a print-preview request block from another process (zero beyond the input, cut at
// the block's size): the printer name is read within the block, and with no printer installed the
// answer is Cancel.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TemporaryRoot.h"
#include "presentation/AsyncUIRequests.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  standin::testing::UseTemporaryRootForProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the block's size, so that reading past it is caught.
  std::vector<BYTE> block(AsyncUIRequests::PreviewBlockBytes, 0);
  std::memcpy(block.data(), data, size < block.size() ? size : block.size());
  if (AsyncUIRequests::PrintPreview(block.data()) != AsyncUIRequests::ReplyCancel) abort();
  return 0;
}
