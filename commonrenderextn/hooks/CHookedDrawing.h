// The course every hooked drawing call shares: what the call's surface reaches (the job processor,
// its job settings and private PDEV record, the current drawing target and its clipping, the
// brush origin in band coordinates), whether the call belongs to the preview capture pass, and
// the core driver's own entry point to hand the call back to.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <utility>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/settings/TOemPdev.h"

class CColorMatcher;
class CDrvClipping;
class CJobSettings;
class CPrintJobProcessor;
class CVirtualDevice;

// One blit with a source as the hooks hand it to the drawing translation.
struct _THookedBlit {
  SURFOBJ* psoSource = nullptr;
  SURFOBJ* psoMask = nullptr;
  XLATEOBJ* pxlo = nullptr;
  const POINTL* sourcePoint = nullptr;
  const RECTL* sourceRect = nullptr;  // the stretching blits only
  const RECTL* destination = nullptr;
  const POINTL* maskPoint = nullptr;
  BRUSHOBJ* pbo = nullptr;
  DWORD rop4 = 0xCCCC;
  bool transparent = false;
  ULONG transparentColor = 0;  // the source's pixel value, blue in the low byte
};

class CHookedDrawing {
 public:
  // Bitmap formats a blit's source may have.
  static bool IsValidSourceFormat(ULONG format) { return format <= BMF_32BPP || (format >= 128 && format <= 131); }
  // A surface the engine manages: the core driver or the engine can draw on it.
  static bool IsEngineSurface(const SURFOBJ* pso) { return pso && !pso->dhsurf; }

  // Logs "Entering" for the hook.
  explicit CHookedDrawing(LPCWSTR hook);

  // The job processor of the surface; without it "Exiting; JobProcessor = NULL" and false.
  bool ReachProcessor(SURFOBJ* pso);
  // The drawing target with the clipping set for the clip object; the brush origin (0, 0 when none
  // is given) in band coordinates. Without a target the hook's own text and false.
  bool ReachTarget(CLIPOBJ* pco, const POINTL* brushOrigin, LPCWSTR failureText);
  // The job settings and private record; without them ERROR_INVALID_DATA, the text and false.
  bool ReachSettings(LPCWSTR failureText);
  // All three in that order.
  bool Reach(SURFOBJ* pso, CLIPOBJ* pco, const POINTL* brushOrigin, LPCWSTR targetFailureText,
             LPCWSTR settingsFailureText);

  // The preview capture pass of an object-mode job.
  bool IsCapturePass() const;
  // The capture object's page to draw the capture pass on; null (ERROR_INVALID_DATA, logged) when
  // there is none, so that nothing is drawn on a missing surface.
  SURFOBJ* CaptureSurface() const;
  bool DeviceHas(DWORD caps) const;
  // The core driver's own entry point of a function index, or null.
  template <typename Function>
  Function UnidrvHook(ULONG index) const {
    return record ? reinterpret_cast<Function>(record->m_apfnUnidrvHooks[index]) : nullptr;
  }
  // A blit's colour matcher: graphics for no source and 1- and 4-bit sources, photo otherwise.
  CColorMatcher* BlitMatcher(const SURFOBJ* psoSource) const;
  CColorMatcher* GraphicsMatcher() const;
  CColorMatcher* TextMatcher() const;
  // The processor's ROP override while it holds one, else the call's ROP.
  DWORD Rop4(DWORD callersRop4) const;

  // Own drawing of a blit with a source on the reached target, cut to its destination. FALSE when a
  // step fails, so that the hook falls back to the engine.
  [[nodiscard]] BOOL DrawBlit(const _THookedBlit& blit);
  // Cuts the clipping's bounds to a rectangle (in any corner order); false when nothing is left.
  bool NarrowTo(const RECTL& area);
  // Draws and drops the target's pending raster cache.
  void FlushRasterCache() const;

  // One line at the driver-entry category: Verbose, or another level.
  void Log(LPCWSTR text, LONG level = LogLevel::Verbose) const;
  // Runs the hook's body for the core driver: an exception leaving it is logged "General exception
  // caught" and answered with the hook's failure value.
  template <typename Body>
  [[nodiscard]] BOOL Guarded(BOOL onException, Body&& body) const {
    return GuardedEntry(FailureEntry<BOOL>(m_hook, __LINE__, onException), std::forward<Body>(body));
  }
  LPCWSTR Hook() const { return m_hook; }

  CPrintJobProcessor* processor = nullptr;
  CJobSettings* settings = nullptr;
  _TOemPdev* record = nullptr;
  CVirtualDevice* device = nullptr;
  CDrvClipping* clipping = nullptr;
  POINTL brushOrigin{};  // band coordinates once the target is reached

 private:
  LPCWSTR m_hook;
};
