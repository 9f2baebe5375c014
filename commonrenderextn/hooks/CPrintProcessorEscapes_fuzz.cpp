// The private escapes' buffers as any bytes: an input is read only within its size and only when
// it holds the value, an output is written only when it holds the whole record, and every text of
// the written record is terminated inside its field, whatever the private PDEV record holds.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "commonrenderextn/hooks/CPrintProcessorEscapes.h"

namespace {

// An empty input still comes as a pointer, as a caller's buffer of no bytes would.
const void* InputPointer(const std::vector<uint8_t>& input) {
  static const uint8_t none = 0;
  return input.empty() ? &none : input.data();
}

template <size_t N>
bool TerminatedWithin(const WCHAR (&field)[N]) {
  for (WCHAR c : field)
    if (c == 0) return true;
  return false;
}

void CheckPassData(const std::vector<uint8_t>& input) {
  _TOemPdev record{};
  const ULONG size = static_cast<ULONG>(input.size());
  if (!CPrintProcessorEscapes::StorePassData(&record, size, InputPointer(input))) abort();
  _TPPToRenderJobData expected{};
  if (size == sizeof(expected)) std::memcpy(&expected, input.data(), sizeof(expected));
  if (record.m_bPreviewPassEnabled != expected.bPreviewPassEnabled || record.m_bRenderPass != expected.bRenderPass ||
      record.m_dwPreviewResolution != expected.dwPreviewResolution)
    abort();
}

void CheckPagesPerCopy(const std::vector<uint8_t>& input) {
  _TOemPdev record{};
  const ULONG size = static_cast<ULONG>(input.size());
  const BOOL stored = CPrintProcessorEscapes::StorePagesPerCopy(&record, size, InputPointer(input));
  if (stored != (size >= 4)) abort();
  DWORD expected = 0;
  if (stored) std::memcpy(&expected, input.data(), 4);
  if (record.m_dwPagesPerCopy != expected) abort();
}

// The record's texts and block from the bytes, unterminated where the bytes say so.
void CheckJobData(const std::vector<uint8_t>& input) {
  _TOemPdev record{};
  size_t at = 0;
  auto fill = [&](void* field, size_t bytes) {
    const size_t taken = std::min(bytes, input.size() - at);
    if (taken == 0) return;
    std::memcpy(field, input.data() + at, taken);
    at += taken;
  };
  fill(record.m_abStampData, sizeof(record.m_abStampData));
  fill(record.m_wszMarginLayout, sizeof(record.m_wszMarginLayout));
  fill(record.m_wszTargetPaperName, sizeof(record.m_wszTargetPaperName));
  fill(&record.m_bSleekMode, sizeof(record.m_bSleekMode));
  fill(&record.m_bRenderPass, sizeof(record.m_bRenderPass));
  uint16_t outputSize = 0;
  fill(&outputSize, sizeof(outputSize));
  const ULONG cjOut = outputSize % 2200;
  std::vector<uint8_t> output(cjOut, 0x5A);
  const BOOL written = CPrintProcessorEscapes::WriteJobData(record, 1, 6, cjOut, output.data());
  if (written != (cjOut >= sizeof(_TRenderToPPJobData))) abort();
  if (!written) {
    for (uint8_t byte : output)
      if (byte != 0x5A) abort();
    return;
  }
  _TRenderToPPJobData data;
  std::memcpy(&data, output.data(), sizeof(data));
  if (!TerminatedWithin(data.wszData2First) || !TerminatedWithin(data.wszData2Second) ||
      !TerminatedWithin(data.wszMarginLayout) || !TerminatedWithin(data.wszString6))
    abort();
  for (size_t i = sizeof(data); i < output.size(); ++i)
    if (output[i] != 0x5A) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Exactly the bytes after the selector, so that a read past the input is a sanitizer's finding.
  const std::vector<uint8_t> input(data + 1, data + size);
  switch (data[0] % 3) {
    case 0:
      CheckPassData(input);
      break;
    case 1:
      CheckPagesPerCopy(input);
      break;
    default:
      CheckJobData(input);
      break;
  }
  return 0;
}
