// A PDEV set up from any private devmode block: the block's bytes are outside input (its identity
// and checksum are made right so that the settings get through). The record holds terminated texts
// and sound derived fields, GDIINFO and the geometry stay within their ranges, the ordered commands
// and the auto-rotate engine answer only what they promise.
#include <printoem.h>
#include <winddi.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TemporaryRoot.h"
#include "common/autorotate/CAutoRotate.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/ZoruStatus.h"
#include "commonrenderextn/job/CAutoRotateRender.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/output/COrderedDriverCmds.h"
#include "commonrenderextn/settings/CCrZoruSettingsManager.h"

namespace {

// LocatePrivateDevmode refuses a driver extra of exactly PRIVATEDM_SIZE, so the devmode gets eight
// bytes more than the block takes.
constexpr WORD kDriverExtra = PRIVATEDM_SIZE + 8;

// Ends the process instead of using assert, so a broken promise also stops a build with NDEBUG,
// and the fuzzer keeps the input that caused it.
void Require(bool promise) {
  if (!promise) abort();
}

template <size_t N>
void RequireTerminated(const WCHAR (&text)[N]) {
  // The search is bounded by N, so a text without a terminator is reported and not read past its
  // array.
  Require(std::char_traits<char16_t>::find(text, N, 0) != nullptr);
}

void CheckRecord(const _TOemPdev& record) {
  // As pointers the arrays lose their lengths, so their common capacity is passed by hand; the
  // document name and the job UUID go through the template, which takes each array's own length.
  for (const WCHAR* text :
       {record.m_wszPaperSizeName, record.m_wszGlossEnhancer, record.m_wszRollWidths, record.m_wszMarginLayout,
        record.m_wszMargins, record.m_wszJobAccountId, record.m_wszAppPath, record.m_wszMediaId,
        record.m_wszUserNameOverride, record.m_wszDocumentNameOverride, record.m_wszPrivacyPin, record.m_wszStampText,
        record.m_wszTargetPaperName}) {
    Require(std::char_traits<char16_t>::find(text, OEMPDEV_TEXT_CHARS, 0) != nullptr);
  }
  RequireTerminated(record.m_wszDocumentName);
  RequireTerminated(record.m_wszJobUuid);
  Require(record.m_dwDeviceResolution == record.m_dwRequestedResolution);
  Require(record.m_bRollOrAutoSource == 0 || record.m_bRollOrAutoSource == 1);
  Require(record.m_bSleekMode == 0 || record.m_bSleekMode == 1);
}

void CheckGeometry(CJobSettings& job, const GDIINFO& gdi) {
  // There is no geometry when the set-up leaves the platform's surface as it is, so the ranges are
  // checked only when one was computed.
  if (const _TPageGeometry* geometry = job.PageGeometry()) {
    Require(geometry->lScaledPrintableWidth >= 0 && geometry->lScaledPrintableHeight >= 0);
    Require(geometry->lLeftMargin >= 0 && geometry->lBottomMargin >= 0);
    // The fields are unsigned: a negative LONG stored in them, such as -1, would read as
    // 4294967295, which the upper bound catches.
    Require(gdi.ulHorzRes >= 1 && gdi.ulHorzRes <= INT32_MAX && gdi.ulVertRes >= 1 && gdi.ulVertRes <= INT32_MAX);
  }
  // Outside the branch above, because the divisor must be at least 1 for a PDEV without a page
  // geometry too.
  Require(job.Resolution().lDivisor >= 1);
  DWORD code = 0;
  const DWORD answer = job.QueryRotation(&code);
  Require(answer <= 2);
  Require(code == 0 || code == 3 || code == 4 || code == 6);
  const DWORD rotation = job.GetPageRotation();
  Require(rotation == 0 || rotation == 3 || rotation == 4 || rotation == 6);
  LONG width = 0, height = 0;
  job.GetPageExtent(&width, &height);
  job.GetPrintableExtent(&width, &height);
  // The list is null when the block's command data was refused.
  if (COrderedDriverCmds* commands = job.OrderedDriverCmds()) {
    for (DWORD phase = 0; phase < COrderedDriverCmds::PhaseCount; ++phase) {
      const LONG count = commands->GetCmdCount(phase);
      Require(count >= 0 && count <= static_cast<LONG>(COrderedDriverCmds::MaxCommands));
      for (LONG index = 0; index < count; ++index) commands->GetCmdID(phase, static_cast<DWORD>(index));
      // Asked only after the loop has fetched every command of the phase: a phase with commands
      // must then count as processed, an empty one must not.
      Require(commands->CmdsAreProcessed(phase) == (count > 0));
    }
  }
}

// The engine on the record's own input, with one loaded roll of the block's own width.
void CheckAutoRotate(const _TOemPdev& record) {
  CAutoRotateInputInfo input;
  CAutoRotateRender::FillInputFromRecord(record, record.m_ePdlType, &input);
  // The count comes from text in the outside block, and it must not pass the capacity of the
  // input's array of widths.
  Require(input.m_dwRollWidthCount <= CAutoRotateInputInfo::RollWidthCapacity);
  CAutoRotate engine;
  _TMediaInfo roll;
  std::memset(&roll, 0, sizeof(roll));
  // Source, width and media are copied from the input, so the engine has a roll that agrees with
  // the page whatever the block says.
  roll.lInputSourceOptionId = input.m_lInputSourceOptionId;
  roll.lWidth = input.m_lPaperWidth;
  roll.lMediaId = input.m_lSourceNumber;
  roll.dwInputKind = 3;
  engine.AddSourceRoll(roll);
  engine.BSetAutoRotateInputInfo(&input);
  const DWORD result = engine.Evaluate();
  Require(result == ZORU_SUCCESS || result == CAutoRotate::DecidedWithMissingInput || result == ZORU_FAILURE);
  Require(engine.Rotate() == 0 || engine.Rotate() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return standin::testing::UseTemporaryRootForProcess() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BYTE> bytes(PUBLIC_DEVMODE_SIZE + kDriverExtra, 0);
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  devmode->dmSize = PUBLIC_DEVMODE_SIZE;
  devmode->dmDriverExtra = kDriverExtra;
  devmode->dmPaperSize = 1;
  devmode->dmPaperWidth = 2159;
  devmode->dmPaperLength = 2794;
  devmode->dmOrientation = DMORIENT_PORTRAIT;
  _TPrivateDm* block = PrivateDmOfDevmode(devmode);
  // Copied before the identity fields are written, so these replace whatever the input put there.
  // A short input leaves the rest of the block zero, a long one is cut at PRIVATEDM_SIZE.
  std::memcpy(block, data, std::min<size_t>(size, PRIVATEDM_SIZE));
  block->dwSize = PRIVATEDM_SIZE;
  block->dwSignature = PRIVATEDM_SIGNATURE;
  block->dwVersion = PRIVATEDM_VERSION;
  block->tGuid = PRIVATEDM_GUID;
  // Must stay the last write to the block: a change after it would no longer agree with the stored
  // checksum.
  StorePrivateDmChecksum(block);

  DEVOBJ pdev{};
  pdev.dwSize = sizeof(DEVOBJ);
  pdev.pPublicDM = devmode;
  pdev.pOEMDM = block;
  CCrZoruSettingsManager manager;
  if (!manager.Init(&pdev)) return 0;

  GDIINFO gdi{};
  gdi.ulLogPixelsX = gdi.ulLogPixelsY = 300;
  gdi.ulHorzRes = 2550;
  gdi.ulVertRes = 3300;
  gdi.szlPhysSize = {2550, 3300};
  // The export works on a copy, so VInitPDEV below starts from the untouched Letter surface: 8.5 x
  // 11 inches at 300 dpi, 2550 x 3300 pixels.
  GDIINFO exported = gdi;
  manager.ExportToGdiInfo(&exported);

  CJobSettings job(&pdev, nullptr);
  // Runs without a helper and without the core driver's function table. The remainder turns a
  // number of the input into a language type from 0 to 6, so 12 gives 5.
  job.VInitPDEV(&gdi, nullptr, &manager, block->tPayload.cbData % 7);
  CheckRecord(*job.OemPdev());
  CheckGeometry(job, gdi);
  CheckAutoRotate(*job.OemPdev());
  return 0;
}
