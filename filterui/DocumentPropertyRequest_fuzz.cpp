// A document-property request without UI as any bytes: an application's devmode of exactly the
// size it states, an output buffer of exactly cbOut bytes and a printer's paper lists. The filter
// reads no devmode past its own size, writes no reply past cbOut, answers 1 or -1, and a reply it
// answers with starts with the input's public part and the tag.
#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "PaperQueryTestSupport.h"
#include "TemporaryRoot.h"
#include "filterui/CFilterUISettingsManager.h"
#include "filterui/CUnidrvUIWrapper.h"
#include "filterui/FilterDevmode.h"
#include "filterui/PaperFixUp.h"
#include "filterui/PrivateModeReplies.h"

namespace {

constexpr DWORD kModes[] = {FILTER_MODE_DOCUMENT_SUMMARY, FILTER_MODE_PAPER_OVERSIZE, DM_OUT_BUFFER,
                            FILTER_MODE_DOCUMENT_SUMMARY | 1};
// The devmode fields every caller's buffer holds: through dmDriverExtra.
constexpr size_t kDevmodeHead = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

void Check(bool promise) {
  if (!promise) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  standin::testing::UseTemporaryRootForProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  standin::testing::FuzzInput reader(data, size);
  const DWORD mode = kModes[reader.Take<uint8_t>() % 4];
  const DWORD cbOut = reader.Take<WORD>();
  const uint8_t flags = reader.Take<uint8_t>();
  filtertest::FakePaperQuery papers;
  papers.failSizes = (flags & 1) != 0;
  papers.failIndices = (flags & 2) != 0;
  const uint8_t count = reader.Take<uint8_t>();
  for (uint8_t i = 0; i < count; ++i) {
    const SHORT x = reader.Take<SHORT>();
    const SHORT y = reader.Take<SHORT>();
    papers.sizes.push_back({x, y});
    papers.indices.push_back(reader.Take<WORD>());
  }

  // The devmode: exactly the bytes it states, never less than the fields that state them.
  DEVMODEW head{};
  std::memcpy(&head, reader.Rest(), std::min(kDevmodeHead, reader.RestSize()));
  const size_t devmodeBytes = std::max(kDevmodeHead, static_cast<size_t>(DevmodeBytes(&head)));
  std::unique_ptr<BYTE[]> input(new BYTE[devmodeBytes]());
  std::memcpy(input.get(), reader.Rest(), std::min(devmodeBytes, reader.RestSize()));
  std::memcpy(input.get(), &head, kDevmodeHead);
  auto* pdmIn = reinterpret_cast<DEVMODEW*>(input.get());
  std::unique_ptr<BYTE[]> output(new BYTE[cbOut]);
  std::memset(output.get(), 0xEE, cbOut);

  std::unique_ptr<CFilterUISettingsManager> settings;
  if (IsValidPrivateDevmode(pdmIn)) {
    settings = std::make_unique<CFilterUISettingsManager>();
    if (!settings->Init(PrivateBlockOf(pdmIn))) settings.reset();
  }
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = sizeof(header);
  header.pdmIn = pdmIn;
  header.pdmOut = reinterpret_cast<DEVMODEW*>(output.get());
  header.cbOut = cbOut;
  header.fMode = mode;

  if (mode == FILTER_MODE_DOCUMENT_SUMMARY || mode == FILTER_MODE_PAPER_OVERSIZE) {
    const LONG result = mode == FILTER_MODE_DOCUMENT_SUMMARY ? VFillXMODE(&header, settings.get(), papers)
                                                             : VFillXPAPERMODE(&header, settings.get(), papers);
    Check(result == 1 || result == -1);
    if (result == 1) {
      Check(std::memcmp(output.get(), input.get(), PUBLIC_DEVMODE_SIZE) == 0);
      DWORD tag = 0;
      std::memcpy(&tag, output.get() + 220, sizeof(tag));
      Check(tag == FILTER_REPLY_TAG);
    }
  } else if (cbOut >= kDevmodeHead) {
    // The core driver's output: the input's bytes as far as they fit.
    std::memcpy(output.get(), input.get(), std::min<size_t>(cbOut, devmodeBytes));
    const SHORT lengthBefore = cbOut >= FILTER_PAPER_FIELDS_END ? header.pdmOut->dmPaperLength : 0;
    VFixUpPaperFields(header, settings.get());
    if (cbOut >= FILTER_PAPER_FIELDS_END && header.pdmOut->dmPaperLength != lengthBefore &&
        header.pdmOut->dmPaperLength != pdmIn->dmPaperLength) {
      // Only a length from the settings is new, and it never wraps.
      Check(header.pdmOut->dmPaperLength >= 0);
    }
  }
  // The whole export, without a core library behind it.
  CUnidrvUIWrapper wrapper;
  std::memset(output.get(), 0xEE, cbOut);
  const LONG answer = wrapper.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header));
  Check(answer == 1 || answer == -1 || answer == 0);
  return 0;
}
