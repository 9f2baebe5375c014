// The OEM devmode requests with any mode, any request record and any devmodes and blocks. A request
// answers S_OK or E_FAIL; a refused request writes nothing. OEMDM_SIZE only reports 4196 bytes,
// OEMDM_DEFAULT writes exactly the block that holds no settings. A conversion or merge never
// writes the input block; it copies an intact input block whole but for the caller's paper size,
// application and user, and leaves the output block alone otherwise; of the public output devmode
// it changes only the merged fields, to the input's values.
//
// Input: [0] mode; [1] request: input block (bit 0), output block (bit 1), the same block for
// both (bit 2), public input (bit 3), public output (bit 4), too little room (bit 5), input
// checksums made to hold (bit 6), no printer (bit 7); then the public input and output devmodes
// (220 bytes each) and the input and output blocks (4196 bytes each), zero-padded.
#include <windows.h>
#include <printoem.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "TemporaryRoot.h"
#include "common/data/Database.h"
#include "common/devmode/CZoruPrintOemCommon.h"
#include "common/devmode/PrivateDmBlock.h"

namespace {

void Check(bool promise) {
  if (!promise) abort();
}

using Bytes = std::vector<BYTE>;

constexpr SHORT kCustomPaperSize = 256;  // the size lies in width and length

// The next count bytes of the input, zero-padded.
Bytes Take(const uint8_t*& data, size_t& size, size_t count) {
  Bytes bytes(count, 0);
  const size_t taken = std::min(size, count);
  std::memcpy(bytes.data(), data, taken);
  data += taken;
  size -= taken;
  return bytes;
}

// Whether after differs from before only in [first, first + count) ranges.
bool DiffersOnlyIn(const Bytes& before, const Bytes& after, std::initializer_list<std::pair<size_t, size_t>> ranges) {
  for (size_t i = 0; i < before.size(); ++i) {
    bool free = false;
    for (const auto& [first, count] : ranges) free |= i >= first && i < first + count;
    if (!free && before[i] != after[i]) return false;
  }
  return true;
}

// The block that holds no settings: size, signature, version and GUID over zeros.
Bytes EmptyBlock() {
  const BYTE header[28] = {0x64, 0x10, 0,    0,    0x49, 0x55, 0x58, 0x51, 1,    0,    0,    0,    0x1F, 0xA8,
                           0x33, 0x04, 0xC2, 0x2F, 0x4B, 0x43, 0xA0, 0x6A, 0x7D, 0x08, 0x28, 0xD0, 0xD3, 0x21};
  Bytes block(PRIVATEDM_SIZE, 0);
  std::copy(std::begin(header), std::end(header), block.begin());
  return block;
}

const DEVMODEW& AsDevmode(const Bytes& bytes) { return *reinterpret_cast<const DEVMODEW*>(bytes.data()); }

void CheckMergedPublicFields(const Bytes& inBytes, const Bytes& before, const Bytes& after) {
  const DEVMODEW& in = AsDevmode(inBytes);
  const DEVMODEW& was = AsDevmode(before);
  const DEVMODEW& out = AsDevmode(after);
  Check(DiffersOnlyIn(before, after,
                      {{offsetof(DEVMODEW, dmFields), 4},
                       {offsetof(DEVMODEW, dmPaperSize), 6},  // size, length, width
                       {offsetof(DEVMODEW, dmPrintQuality), 2},
                       {offsetof(DEVMODEW, dmYResolution), 2},
                       {offsetof(DEVMODEW, dmCollate), 2},
                       {offsetof(DEVMODEW, dmMediaType), 4}}));
  const bool formSize = (in.dmFields & DM_PAPERSIZE) && in.dmPaperSize != 0 && in.dmPaperSize != kCustomPaperSize;
  Check(out.dmPaperSize == (formSize ? in.dmPaperSize : was.dmPaperSize));
  // No printer data file answers here, so only the input's own width field carries the extents.
  const bool extents = in.dmFields & DM_PAPERWIDTH;
  auto extent = [](SHORT value) { return value < 0 ? SHORT{32767} : value; };
  Check(out.dmPaperWidth == (extents ? extent(in.dmPaperWidth) : was.dmPaperWidth));
  Check(out.dmPaperLength == (extents ? extent(in.dmPaperLength) : was.dmPaperLength));
  Check(out.dmMediaType == in.dmMediaType && out.dmPrintQuality == in.dmPrintQuality && out.dmCollate == in.dmCollate);
  Check(out.dmYResolution == (in.dmPrintQuality > 0 ? in.dmPrintQuality : 0));
  DWORD fields = was.dmFields | DM_MEDIATYPE | DM_PRINTQUALITY | DM_COLLATE;
  if (formSize) fields |= DM_PAPERSIZE;
  if (extents) fields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
  fields = in.dmPrintQuality > 0 ? fields | DM_YRESOLUTION : fields & ~DM_YRESOLUTION;
  // Scaling is left to the application's flags, which belong to the process.
  Check((out.dmFields & ~DM_SCALE) == (fields & ~DM_SCALE));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return standin::testing::UseTemporaryRootForProcess() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const DWORD mode = data[0] % 6;  // 1 to 4 are the modes
  const BYTE request = data[1];
  data += 2;
  size -= 2;
  Bytes publicIn = Take(data, size, sizeof(DEVMODEW));
  Bytes publicOut = Take(data, size, sizeof(DEVMODEW));
  Bytes blockIn = Take(data, size, PRIVATEDM_SIZE);
  Bytes blockOut = Take(data, size, PRIVATEDM_SIZE);
  const bool sameBlock = request & 4;
  if (request & 0x40) StorePrivateDmChecksum(reinterpret_cast<_TPrivateDm*>(blockIn.data()));
  Bytes& inBlock = sameBlock ? blockOut : blockIn;
  const Bytes publicInBefore = publicIn, publicOutBefore = publicOut, inBefore = inBlock, outBefore = blockOut;

  OEMDMPARAM param = {};
  param.cbSize = sizeof(param);
  param.hPrinter = request & 0x80 ? nullptr : reinterpret_cast<HANDLE>(0x1234);  // a printer the spooler does not know
  param.pPublicDMIn = request & 8 ? reinterpret_cast<DEVMODEW*>(publicIn.data()) : nullptr;
  param.pPublicDMOut = request & 0x10 ? reinterpret_cast<DEVMODEW*>(publicOut.data()) : nullptr;
  param.pOEMDMIn = request & 1 ? inBlock.data() : nullptr;
  param.pOEMDMOut = request & 2 ? blockOut.data() : nullptr;
  param.cbBufSize = request & 0x20 ? PRIVATEDM_SIZE - 1 : PRIVATEDM_SIZE;

  CZoruPrintOemCommon oem;
  const HRESULT result = oem.DevMode(mode, &param);
  // A merge looks for the printer's data file on the thread's connection; the thread ends here.
  Database::RemoveAndCloseConnection();
  Check(result == S_OK || result == E_FAIL);
  Check(publicIn == publicInBefore);
  if (!sameBlock) Check(blockIn == inBefore);

  bool refused = param.hPrinter == nullptr;
  switch (mode) {
    case OEMDM_SIZE:
      if (!refused) Check(param.cbBufSize == PRIVATEDM_SIZE);
      break;
    case OEMDM_DEFAULT:
      refused = refused || !param.pOEMDMOut || request & 0x20;
      if (!refused) Check(blockOut == EmptyBlock());
      break;
    case OEMDM_CONVERT:
    case OEMDM_MERGE: {
      const auto* out = reinterpret_cast<const _TPrivateDm*>(outBefore.data());
      refused = refused || !param.pOEMDMIn || !param.pOEMDMOut || request & 0x20 ||
                (out->dwSize != 0 && out->dwSize != PRIVATEDM_SIZE);
      if (refused) break;
      const auto* in = reinterpret_cast<const _TPrivateDm*>(inBefore.data());
      const bool intact =
          in->dwSize == PRIVATEDM_SIZE && in->dwSignature == PRIVATEDM_SIGNATURE && IsPrivateDmChecksumValid(in);
      if (intact) {
        Check(DiffersOnlyIn(inBefore, blockOut,
                            {{offsetof(_TPrivateDm, lLastMergedPaperSize), 4},
                             {offsetof(_TPrivateDm, szApplicationPath), PRIVATEDM_APPLICATION_PATH_CHARS},
                             {offsetof(_TPrivateDm, wszUserName), 2 * PRIVATEDM_USER_NAME_CHARS}}));
        Check(IsPrivateDmChecksumValid(reinterpret_cast<const _TPrivateDm*>(blockOut.data())));
        const SHORT paper = AsDevmode(publicIn).dmPaperSize;
        const bool stored = param.pPublicDMIn && paper != 0 && paper != kCustomPaperSize;
        Check(reinterpret_cast<const _TPrivateDm*>(blockOut.data())->lLastMergedPaperSize ==
              (stored ? paper : in->lLastMergedPaperSize));
      } else {
        Check(blockOut == outBefore);
      }
      if (param.pPublicDMIn && param.pPublicDMOut) {
        CheckMergedPublicFields(publicIn, publicOutBefore, publicOut);
      } else {
        Check(publicOut == publicOutBefore);
      }
      Check(result == S_OK);
      return 0;
    }
    default:
      refused = true;
      break;
  }
  Check((result == S_OK) == !refused);
  if (refused || mode == OEMDM_SIZE) Check(blockOut == outBefore);
  Check(publicOut == publicOutBefore);
  return 0;
}
