// The language writer of the object device: at once the raster writer (RTL) and the vector writer
// (QX-GL/2). It writes every byte of the page into the output buffer, knows which language the
// printer is in and sends the switching sequence whenever a command of the other language comes,
// keeps the one current position both languages share, and owns the page-level operations that
// mix them: page set-up and start, frame advance, logical operation, transparency, pattern
// reference point, user-defined patterns and the page end.
#pragma once

#include <windows.h>

#include <string>

#include "commonrenderextn/language/CommandLanguage.h"
#include "commonrenderextn/metalang/CLanguagePattern.h"
#include "commonrenderextn/qxgl/CQXGL2Context.h"
#include "commonrenderextn/rtl/CRTLContext.h"

class CDataDump;
class ILanguageJob;

// A pattern bitmap as the object device hands it over: 3-byte pixels (first component first) and,
// when masked, a 1-bit mask (most significant bit first) at an offset from the pixels.
struct _TPatternSource {
  LONG lWidth;
  LONG lHeight;
  LONG lKey;
  BOOL bMask;
  LONG lStride;
  const BYTE* pbBits;
  LONG lMaskOffset;
  LONG lMaskStride;
};

class CMetaLang : public CRTLContext, public CQXGL2Context {
 public:
  // The language the printer is in.
  static constexpr DWORD kContextNone = command_language::kEither;
  static constexpr DWORD kContextRaster = command_language::kRaster;
  static constexpr DWORD kContextVector = command_language::kVector;
  static constexpr DWORD kContextUndetermined = 3;
  static constexpr LONG kPatternSlots = 8;
  static constexpr DWORD kNullDataBlocks = 16384;

  CMetaLang();
  ~CMetaLang() override;

  void WriteCommand(const void* bytes, DWORD length, DWORD language) override;
  void SetCurrentPosition(const POINTL& point) override;
  POINTL* GetCurrentPosition() override;
  DWORD GetTransparencyMode() override;

  [[nodiscard]] BOOL InitPage(ILanguageJob* job);
  void StartPage(ILanguageJob* job);
  void StartFrame(const SIZEL& frameSize);
  // No eject command with suppressEject, "PG;" with printArea alone, "PG1;" with neither.
  void EndPage(LONG copies, BOOL printArea, BOOL suppressEject, ILanguageJob* job);
  void SendNullData2Device();

  void MoveTo(const POINTL& point);
  void SetLogicalOperation(LONG rop3);
  // The logical operation of a vector drawing, in force in the vector language before its first
  // drawing command: a raster one sent since, or a merge control left by a glyph, must not apply.
  void SetMergeControl(LONG rop3);
  void SetTransparencyMode(LONG mode);
  void SetPatternReferencePoint(const POINTL& point);
  // A vector command of the object device's own ("FP", "EP", "PD", "BR"): printf-style, 128 bytes at most.
  using CQXGL2Context::Vector;
  // The next reference point is sent whatever it is (a new band moves the page origin).
  void ForgetPatternReferencePoint() { m_ptPatternReference = {-1000, -10001}; }

  CLanguagePattern* DownloadPattern(const _TPatternSource* source, LONG mode, LONG bitsPerPixel);
  void SelectStrokePattern(const CLanguagePattern& slot);
  void SelectFillPattern(const CLanguagePattern& slot);

  void SetDataDump(CDataDump* dump) { m_pDataDump = dump; }
  void SetCurrentContext(DWORD context) { m_dwContext = context; }
  DWORD CurrentContext() const { return m_dwContext; }
  // The object device's runs of relative coordinates: this flag and both writers' together.
  void SetRelativeCoordinates(BOOL relative);
  LONG LogicalOperation() const { return m_lRop; }
  const POINTL& Origin() const { return m_ptOrigin; }
  const CLanguagePattern& PatternSlot(LONG index) const { return m_aPatterns[index]; }

 private:
  void DoContextSwitch(DWORD language);
  void EnterVector();
  void EnterRaster();
  bool ConvertPatternRow(const _TPatternSource& source, CLanguagePattern& slot, const BYTE* pixels, const BYTE* mask,
                         BYTE* out, std::string* indices);

  POINTL m_ptCurrent{-99999, -99999};
  BOOL m_bRelativeCoordinates = FALSE;
  POINTL m_ptOrigin{};
  POINTL m_ptPatternReference{-1000, -10001};
  LONG m_lRop = 252;
  // The ROP3 last sent as merge control; none known at a page's initialisation.
  static constexpr LONG kNoMergeControl = -1;
  LONG m_lMergeControl = kNoMergeControl;
  LONG m_lTransparency = 1;
  BOOL m_bRasterTransparency = TRUE;
  DWORD m_dwContext = kContextNone;
  CDataDump* m_pDataDump = nullptr;
  CLanguagePattern m_aPatterns[kPatternSlots];
  LONG m_lLastSlot = 0;
};
