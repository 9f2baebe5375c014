/*
 * Turns page-level operations into raster or vector commands and switches the printer between the
 * two languages as they come. Commands reach WriteCommand with the language they need; it lets
 * DoContextSwitch bring that language into force and then hands the bytes to the data dump. The
 * last position, logical operation and reference point are cached so that repeated requests send
 * nothing, which holds only while the cache matches what the printer was told. InitPage resets
 * that state and empties the pattern slots, and StartPage relies on it to get its first commands
 * through. DownloadPattern fills the slots in turn, and the two Select methods then refer to a
 * filled slot by its id.
 */
#include "commonrenderextn/metalang/CMetaLang.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/language/ILanguageJob.h"
#include "commonrenderextn/output/CDataDump.h"
#include "commonrenderextn/settings/JobMode.h"

namespace {

constexpr LONG kLargestCopies = 32767;
constexpr LONG kMiterLimitAtPageStart = 5000;
constexpr LONG kLineAttributeAtPageStart = 4;
constexpr LONG kRtlPatternType = 22;
constexpr LONG kVectorStrokePatternType = 2;
constexpr LONG kVectorFillPatternType = 11;
// Raster pattern ids are this plus the slot index, 32 to 39; vector ones are the index plus 1, 1
// to 8.
constexpr LONG kFirstRtlPatternId = 32;
constexpr LONG kLargestVectorPattern = 128;

// A painting pattern pixel must never equal the transparent colour: its two lower components are
// moved by one each, away from the colour and without touching the third component.
DWORD AwayFromTransparent(DWORD color) {
  // For example 0x040305 becomes 0x040204.
  DWORD result = color;
  for (int shift : {0, 8}) {
    const DWORD component = (color >> shift) & 0xFF;
    // Zero goes up to 1 instead of down, so a component neither wraps round nor borrows from its
    // neighbour.
    const DWORD moved = component == 0 ? 1 : component - 1;
    result = (result & ~(0xFFu << shift)) | moved << shift;
  }
  return result;
}

}  // namespace

CMetaLang::CMetaLang() {
  // Without a job each part only takes its starting state, which cannot fail.
  static_cast<void>(CRTLContext::Init(nullptr));
  static_cast<void>(CQXGL2Context::Init(nullptr));
  m_bRasterTransparency = TRUE;
  static_cast<void>(InitPage(nullptr));
}

CMetaLang::~CMetaLang() = default;

void CMetaLang::WriteCommand(const void* bytes, DWORD length, DWORD language) {
  // The switch comes before the bytes, so a command is read in its own language. A language of 0
  // goes out in whichever language is in force.
  if (m_dwContext != kContextNone && language != 0) DoContextSwitch(language);
  // A hand-over that fails is remembered by the buffer, which fails the page at its end.
  if (m_pDataDump && bytes) static_cast<void>(m_pDataDump->Write(bytes, length));
}

void CMetaLang::SetCurrentPosition(const POINTL& point) { m_ptCurrent = point; }

POINTL* CMetaLang::GetCurrentPosition() { return &m_ptCurrent; }

DWORD CMetaLang::GetTransparencyMode() { return static_cast<DWORD>(m_lTransparency); }

void CMetaLang::SetRelativeCoordinates(BOOL relative) {
  m_bRelativeCoordinates = relative;
  CRTLContext::SetRelative(relative);
  CQXGL2Context::SetRelative(relative);
}

void CMetaLang::EnterVector() {
  // The context is set first, so that anything EnterLanguage writes through WriteCommand finds its
  // language already in force and starts no second switch.
  m_dwContext = kContextVector;
  CQXGL2Context::EnterLanguage();
}

void CMetaLang::EnterRaster() {
  // The polyline is ended while the context is still vector; after the next line its closing bytes
  // would count as a command of the other language.
  CQXGL2Context::EndPolyline();
  m_dwContext = kContextRaster;
  CRTLContext::EnterLanguage();
}

void CMetaLang::DoContextSwitch(DWORD language) {
  if (language == m_dwContext || language == 0 || m_dwContext == kContextNone) return;
  if (m_dwContext == kContextRaster && language == kContextVector) {
    // Raster is left while it is still the context, so the commands that end its block and restore
    // its palette go out before the switching sequence.
    CRTLContext::LeaveLanguage(TRUE);
    EnterVector();
  } else if (m_dwContext == kContextVector && language == kContextRaster) {
    EnterRaster();
  } else if (m_dwContext == kContextUndetermined && language == kContextRaster) {
    // From the undetermined state the vector language is entered first even for a raster command,
    // so the printer gets ESC%1B and then ESC%1A.
    EnterVector();
    EnterRaster();
  } else if (m_dwContext == kContextUndetermined && language == kContextVector) {
    EnterVector();
  } else {
    // The context stays as it was, and WriteCommand still sends the bytes after this warning.
    ZLogMessage(LogLevel::Warning, u"CMetaLang::DoContextSwitch", __LINE__,
                u"Bad switching from context %d to context %d", static_cast<int>(m_dwContext),
                static_cast<int>(language));
  }
}

BOOL CMetaLang::InitPage(ILanguageJob* job) {
  if (m_bRelativeCoordinates) SetRelativeCoordinates(FALSE);
  m_ptOrigin = {0, 0};
  // These start values lie far off any usual point, so the first MoveTo and the first reference
  // point of the page differ from the cached ones and are sent.
  m_ptCurrent = {-99999, -99999};
  m_ptPatternReference = {-1000, -10001};
  // Differs from the 0 that StartPage sets first, so that command is not skipped as a repetition.
  m_lRop = 252;
  m_lMergeControl = kNoMergeControl;
  m_lTransparency = 1;
  BOOL result = TRUE;
  if (job) {
    const BOOL raster = CRTLContext::Init(job);
    const BOOL vector = CQXGL2Context::Init(job);
    // Both parts are initialised before the results are combined, so a failing raster part does
    // not leave the vector part in the state of the last page.
    result = raster && vector;
    const JobMode* mode = job->Mode();
    POINTL offset{};
    // The offset counts only for a job in object mode; otherwise the origin stays at 0,0, which
    // also clears that of an earlier page.
    if (mode && mode->IsObject() && job->GetPageOffset(&offset)) m_ptOrigin = offset;
    CRTLContext::SetPageOffset(m_ptOrigin);
    CQXGL2Context::SetOrigin(m_ptOrigin);
    CQXGL2Context::ForgetInputWindow();
  }
  // Every pattern has to be downloaded again on a new page, even one whose key was used before.
  for (CLanguagePattern& slot : m_aPatterns) slot.Reset();
  // DownloadPattern advances before it uses a slot, so the first pattern of a page lands in slot
  // 1, with raster id 33 or vector id 2.
  m_lLastSlot = 0;
  return result;
}

void CMetaLang::StartPage(ILanguageJob* job) {
  LONG width = 0, height = 0;
  if (job) job->GetPageExtent(&width, &height);
  if (job && job->isNotFirstPageWithRMBPEnabled()) {
    CQXGL2Context::ContinuePlot();
  } else {
    CQXGL2Context::BeginPlot();
    CQXGL2Context::SetPageSize();
  }
  const JobMode* mode = job ? job->Mode() : nullptr;
  if (job && job->HasCutter()) {
    CQXGL2Context::ClosePolyline();
    CQXGL2Context::Vector("EC1");
  }
  // The operation is set twice on purpose of order: this 0 goes out in the vector language as
  // MC1,0, while the 240 below follows SetPatternReferencePoint, which leaves the printer in the
  // raster language, and so goes out as a raster command.
  SetLogicalOperation(0);
  // Calls the vector writer directly, so the comparison with the cached position in
  // CMetaLang::MoveTo plays no part.
  CQXGL2Context::MoveTo(POINTL{0, 0});
  SetPatternReferencePoint(POINTL{0, 0});
  CRTLContext::ConfigureImageData(3, 8, 8, 8, 8, TRUE);
  CRTLContext::SetSourceTransparency(1);
  SetLogicalOperation(240);
  CRTLContext::Escape(mode && mode->IsBanded() ? "&a1N" : "&a0N");
  RECTL window{0, 0, width, height};
  // A negative extent becomes the lower edge and 0 the upper one, which keeps left below right and
  // top below bottom: a width of -100 gives -100 to 0.
  if (width < 0) window.left = width, window.right = 0;
  if (height < 0) window.top = height, window.bottom = 0;
  CQXGL2Context::SetInputWindow(window);
  CQXGL2Context::SetLineCap(kLineAttributeAtPageStart);
  CQXGL2Context::SetLineJoin(kLineAttributeAtPageStart);
  CQXGL2Context::SetMiterLimit(kMiterLimitAtPageStart);
  CQXGL2Context::SetTransparency(1);
}

void CMetaLang::StartFrame(const SIZEL& frameSize) {
  // Both writers learn the size before the frame advance is written, because the FR distance is
  // read from PlotterSize.
  CQXGL2Context::RecordFrameSize(frameSize);
  CRTLContext::RecordFrameSize(frameSize);
  CQXGL2Context::ClosePolyline();
  CQXGL2Context::Vector("FR%d", static_cast<int>(CQXGL2Context::PlotterSize().cy));
  CQXGL2Context::SetRelativeScalingPoints(0, 100);
  // Relative coordinates end before the move, so that 0,0 is the absolute start of the new frame
  // and not a step of zero.
  if (m_bRelativeCoordinates) SetRelativeCoordinates(FALSE);
  MoveTo(POINTL{0, 0});
}

void CMetaLang::EndPage(LONG copies, BOOL printArea, BOOL suppressEject, ILanguageJob* job) {
  // The printer still needs an end to the page, so a bad count sends the abort sequence in place
  // of the normal page end.
  if (copies < 1 || copies > kLargestCopies) {
    ZLogMessage(LogLevel::Error, u"CMetaLang::EndPage", __LINE__,
                u"numberOfCopies is out of range (<=0 or >32767), so Sending abort command");
    WriteCommand(";BP4,0PG;", 9, kContextVector);
    return;
  }
  CQXGL2Context::EndPolyline();
  // The third state is passed on as it is, while the eject flag is true only when neither
  // printArea nor suppressEject is set.
  CQXGL2Context::EndPage(copies, !printArea && !suppressEject, suppressEject, job);
}

void CMetaLang::SendNullData2Device() {
  ZLogMessage(LogLevel::Verbose, u"CMetaLang::SendNullData2Device", __LINE__, u"Entering");
  static const BYTE kZeros[8] = {};
  if (m_pDataDump) {
    // Sends 16384 x 8 = 131072 zero bytes. They go straight to the dump and not through
    // WriteCommand, so they cause no language switch.
    for (DWORD i = 0; i < kNullDataBlocks; ++i) static_cast<void>(m_pDataDump->Write(kZeros, sizeof(kZeros)));
  }
  ZLogMessage(LogLevel::Verbose, u"CMetaLang::SendNullData2Device", __LINE__, u"Exiting");
}

void CMetaLang::MoveTo(const POINTL& point) {
  // This method does not store the point itself: m_ptCurrent changes through SetCurrentPosition or
  // through the pointer that GetCurrentPosition hands out.
  if (point.x == m_ptCurrent.x && point.y == m_ptCurrent.y) return;
  // An undetermined context takes the vector branch, as only the raster context moves the raster
  // cursor.
  if (m_dwContext == kContextRaster) {
    CRTLContext::MoveCursor(point);
  } else {
    CQXGL2Context::MoveTo(point);
  }
}

void CMetaLang::SetLogicalOperation(LONG rop3) {
  if (rop3 == m_lRop) return;
  // An undetermined context counts as raster here, unlike in MoveTo.
  if (m_dwContext != kContextVector) {
    CRTLContext::Escape("*l%dO", static_cast<int>(rop3 & 0xFF));
  } else {
    CQXGL2Context::ClosePolyline();
    CQXGL2Context::Vector("MC1,%d", static_cast<int>(rop3 & 0xFF));
    // Only the vector branch records a merge control. The raster branch leaves the old value, and
    // that difference from m_lRop is how SetMergeControl notices that it must send again.
    m_lMergeControl = rop3;
  }
  m_lRop = rop3;
}

// After StartPage the merge control is 0 and the operation 240, so a request for either value is
// sent. Once SetLogicalOperation(226) has run in the vector language both are 226, and a request
// for 226 sends nothing.
void CMetaLang::SetMergeControl(LONG rop3) {
  // A logical operation sent in the raster language since the last merge control may or may not
  // reach vectors, so the merge control is sent again then.
  if (rop3 == m_lMergeControl && rop3 == m_lRop) return;
  CQXGL2Context::ClosePolyline();
  CQXGL2Context::Vector("MC1,%d", static_cast<int>(rop3 & 0xFF));
  m_lMergeControl = rop3;
  m_lRop = rop3;
}

void CMetaLang::SetTransparencyMode(LONG mode) {
  if (m_dwContext == kContextVector) {
    CQXGL2Context::SetTransparency(mode);
  } else if (m_bRasterTransparency) {
    CRTLContext::SetPatternTransparency(mode);
  }
  // Kept whichever language got the command, since GetTransparencyMode reports it: a 0 set in the
  // raster language goes out as TR0 when the vector language is entered.
  m_lTransparency = mode;
}

void CMetaLang::SetPatternReferencePoint(const POINTL& point) {
  if (point.x == m_ptPatternReference.x && point.y == m_ptPatternReference.y) return;
  // The vector anchor comes first and the raster commands after it, so a call that sends anything
  // leaves the printer in the raster language.
  CQXGL2Context::SetAnchorCorner(point);
  // 64 bits keep 2 * w and 2 * h from overflowing a LONG.
  const int64_t w = CRTLContext::PrintableExtent().cx;
  const int64_t h = CRTLContext::PrintableExtent().cy;
  const bool inside = point.x >= -w && point.x <= 2 * w && point.y >= -h && point.y <= 2 * h;
  // The cursor takes points up to one extent before the page and one beyond it: for a width of
  // 2550, x runs from -2550 to 5100. A point outside falls back to 0,0 here, while the anchor
  // above keeps its real value.
  CRTLContext::MoveCursor(inside ? point : POINTL{0, 0});
  CRTLContext::Escape("*pR");
  // The requested point is stored, not the fallback, so asking for the same distant point again
  // sends nothing.
  m_ptPatternReference = point;
}

bool CMetaLang::ConvertPatternRow(const _TPatternSource& source, CLanguagePattern& slot, const BYTE* pixels,
                                  const BYTE* mask, BYTE* out, std::string* indices) {
  const LONG bits = slot.BitsPerPixel();
  const LONG mode = slot.Mode();
  const size_t width = size_t(source.lWidth);
  if (bits == 24) std::copy(pixels, pixels + 3 * width, out);
  // Without masking a 24-bit row is finished by the copy; with it, only the changed pixels are
  // overwritten below.
  if (bits == 24 && mode == 0) return true;
  // The loop only sets bits, so bits left from the row before must be cleared first.
  if (bits == 1) std::fill(out, out + (width + 7) / 8, 0);
  const DWORD transparent = CRTLContext::TransparentColor();
  for (size_t x = 0; x < width; ++x) {
    const BYTE* p = pixels + 3 * x;
    // The first component ends up in the low byte: the bytes FF 00 00 give 0x0000FF.
    DWORD color = DWORD{p[0]} | DWORD{p[1]} << 8 | DWORD{p[2]} << 16;
    bool changed = false;
    if (mode == 1 || mode == 2) {
      // The most significant bit is the leftmost pixel: x = 9 reads bit 6 of mask[1]. Without a
      // mask each bit counts as set.
      const bool bit = mask ? ((mask[x / 8] >> (7 - x % 8)) & 1) != 0 : true;
      const bool paints = mode == 1 ? bit : !bit;
      if (!paints) {
        color = transparent;
        changed = true;
      } else if (color == transparent) {
        // The printer would leave this pixel out as transparent although the mask says it paints,
        // so it takes a neighbouring colour.
        color = AwayFromTransparent(color);
        changed = true;
      }
    }
    if (bits == 24) {
      if (changed) {
        out[3 * x] = static_cast<BYTE>(color);
        out[3 * x + 1] = static_cast<BYTE>(color >> 8);
        out[3 * x + 2] = static_cast<BYTE>(color >> 16);
      }
      continue;
    }
    // The palette lives in the slot and grows over all rows, so indices follow the order in which
    // colours first appear from the top left.
    const LONG index = slot.FindColor(color);
    if (bits == 8) {
      out[x] = static_cast<BYTE>(index);
    } else if (bits == 1) {
      // Index 0 leaves the bit clear and index 1 sets it; x = 9 sets 0x40 in out[1].
      if (index == 1) out[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    } else {
      // Each index starts with its comma, because the rows continue the parameter list that
      // DefineRasterFill began.
      char text[16];
      const int length = std::snprintf(text, sizeof(text), ",%d", static_cast<int>(index));
      indices->append(text, size_t(length));
    }
  }
  return true;
}

CLanguagePattern* CMetaLang::DownloadPattern(const _TPatternSource* source, LONG mode, LONG bitsPerPixel) {
  if (!source) return nullptr;
  // Without a mask mode 1 paints every pixel, which is what mode 0 does, so both share one slot.
  if (mode == 1 && !source->bMask) mode = 0;
  const bool masked = (mode == 1 || mode == 2) && source->bMask;
  // A row must hold 3 bytes per pixel and a mask row one bit per pixel, rounded up: 2 pixels need
  // a stride of 6, and 9 pixels need 2 mask bytes. The sums are done in 64 bits so that a huge
  // width cannot wrap and pass.
  if (!source->pbBits || source->lWidth <= 0 || source->lHeight <= 0 ||
      int64_t{source->lStride} < 3 * int64_t{source->lWidth} ||
      (masked && int64_t{source->lMaskStride} < (int64_t{source->lWidth} + 7) / 8)) {
    ZLogMessage(LogLevel::Error, u"CMetaLang::DownloadPattern", __LINE__,
                u"Pattern of %ldx%ld pixels with a stride of %ld refused.", static_cast<long>(source->lWidth),
                static_cast<long>(source->lHeight), static_cast<long>(source->lStride));
    return nullptr;
  }
  for (CLanguagePattern& slot : m_aPatterns) {
    // Only key, mode and depth are compared, not size or pixels, so a caller that changes a bitmap
    // must also change its key.
    if (slot.Holds(source->lKey, mode, bitsPerPixel)) {
      ZLogMessage(LogLevel::General, u"CMetaLang::DownloadPattern", __LINE__, u"Pattern reused with id %d.",
                  static_cast<int>(slot.Id()));
      return &slot;
    }
  }
  if (bitsPerPixel == 0 && (source->lWidth > kLargestVectorPattern || source->lHeight > kLargestVectorPattern)) {
    ZLogMessage(LogLevel::Error, u"CMetaLang::DownloadPattern", __LINE__,
                u"A vector fill pattern of %ldx%ld pixels is larger than the printer takes.",
                static_cast<long>(source->lWidth), static_cast<long>(source->lHeight));
    return nullptr;
  }
  // The slots are taken in turn whatever they hold. The ninth pattern overwrites the first, and a
  // pointer returned earlier for that slot then describes the new pattern.
  m_lLastSlot = (m_lLastSlot + 1) % kPatternSlots;
  CLanguagePattern& slot = m_aPatterns[m_lLastSlot];
  const bool rtl = bitsPerPixel != 0;
  const LONG id = rtl ? kFirstRtlPatternId + m_lLastSlot : m_lLastSlot + 1;
  // Rows are rounded up to 4 bytes: 2 pixels of 24 bits are 48 bits and take 8 bytes.
  const int64_t rowBits = (bitsPerPixel == 0 ? 8 : int64_t{bitsPerPixel}) * source->lWidth;
  // The 24-bit rows are copied whole before their pixels are converted.
  const size_t bufferBytes = std::max(size_t((rowBits + 31) / 32 * 4), 3 * size_t(source->lWidth));
  // Zeroed, so the padding sent after the last pixel of a row is 0.
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[bufferBytes]());
  if (!buffer) return nullptr;
  ZLogMessage(LogLevel::General, u"CMetaLang::DownloadPattern", __LINE__,
              u"Redefining pattern %d: mode %d, size(%ld,%ld), with %d bits per pixel.", static_cast<int>(id),
              static_cast<int>(mode), static_cast<long>(source->lWidth), static_cast<long>(source->lHeight),
              static_cast<int>(bitsPerPixel));
  // Done before any byte is written, so a refused depth or a failed palette allocation leaves the
  // output untouched.
  if (!slot.RedefinePattern(source->lKey, id, mode, bitsPerPixel)) return nullptr;
  if (rtl) {
    if (!CRTLContext::DefinePattern(id, source->lWidth, source->lHeight, bitsPerPixel == 24 ? 22 : 1, bitsPerPixel)) {
      return nullptr;
    }
  } else {
    CQXGL2Context::DefineRasterFill(id, source->lWidth, source->lHeight);
  }
  const BYTE* pixels = source->pbBits;
  const BYTE* mask = masked ? source->pbBits + source->lMaskOffset : nullptr;
  const size_t rowLength = size_t(CRTLContext::PatternRowLength());
  for (LONG y = 0; y < source->lHeight; ++y) {
    std::string indices;
    ConvertPatternRow(*source, slot, pixels, mask, buffer.get(), &indices);
    if (rtl) {
      // The row goes out at the printer's row length, which may include padding, but never beyond
      // the end of the buffer.
      WriteCommand(buffer.get(), static_cast<DWORD>(std::min(rowLength, bufferBytes)), kContextRaster);
    } else {
      WriteCommand(indices.data(), static_cast<DWORD>(indices.size()), kContextVector);
    }
    pixels += source->lStride;
    if (mask) mask += source->lMaskStride;
  }
  // Set only after the last row. A return before this point leaves the slot unmatched, so the
  // pattern is sent anew next time.
  slot.MarkFilled();
  return &slot;
}

void CMetaLang::SelectStrokePattern(const CLanguagePattern& slot) {
  // The pens get the slot's colours before the pattern is selected, since its pixels are stored as
  // pen indices. A 24-bit slot has no palette and changes no pens.
  if (slot.Palette()) CQXGL2Context::Palette().SetPalette(slot.PaletteCount(), slot.Palette(), slot.PaletteBase());
  CQXGL2Context::SetScreenedVectors(slot.BitsPerPixel() != 0 ? kRtlPatternType : kVectorStrokePatternType, slot.Id());
}

void CMetaLang::SelectFillPattern(const CLanguagePattern& slot) {
  // As for strokes: 4 colours at base 2 load pens 2 to 5 before the fill type names the pattern.
  if (slot.Palette()) CQXGL2Context::Palette().SetPalette(slot.PaletteCount(), slot.Palette(), slot.PaletteBase());
  CQXGL2Context::SetFillType(slot.BitsPerPixel() != 0 ? kRtlPatternType : kVectorFillPatternType, slot.Id());
}
