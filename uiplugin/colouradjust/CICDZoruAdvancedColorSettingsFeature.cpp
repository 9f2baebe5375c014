/*
 * Keeps the colour sliders' values, feeds them to the adjustment engine and paints a preview
 * bitmap through that engine. CreateOptionPost loads the values from the worker; later changes
 * arrive through OnNotify, either directly or by way of FeatureEscape, and end in UpdateSliders,
 * which rebuilds the engine and invalidates the preview window. That window is known only once
 * DrawPreview has run, because DrawPreview stores the handle. Painting goes in two passes, first
 * the plain bitmap and then the adjusted one at the same place, with the engine rebuilt between
 * them.
 */
#include "uiplugin/colouradjust/CICDZoruAdvancedColorSettingsFeature.h"

#include <winbase.h>
#include <winuser.h>

#include <array>
#include <cstring>

#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/colouradjust/PackedDibResource.h"
#include "uiplugin/colouradjust/ResourceBitmapCopy.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeatureUIInfo.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr char16_t kNoWorker[] = u"Config Worker is not yet set";

// The low 8 bits of a slider value, as the engine reads it.
int8_t SliderByte(int value) { return static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF)); }

}  // namespace

// Null without a worker; the drawing methods then find no bitmap and leave without painting.
HMODULE CICDZoruAdvancedColorSettingsFeature::ResourceModule() const {
  return m_pConfigWorker != nullptr ? m_pConfigWorker->GetResourceModule() : nullptr;
}

// Options are unsigned but carry signed positions: -15 arrives as 4294967281, becomes -15 again in
// the cast and, for magenta with sign -1, is stored as 15.
DWORD CICDZoruAdvancedColorSettingsFeature::CreateOptionPost() {
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, u"CICDZoruAdvancedColorSettingsFeature::CreateOptionPost", __LINE__, kNoWorker);
    return ZORU_FAILURE;
  }
  struct Read {
    DWORD featureId;
    int* value;
    int sign;
  };
  // The order decides which error is returned when several sliders fail, since the first one wins.
  // The signs must agree with the negations in StoreSlider, or a slider would flip its meaning
  // between loading and a later notification.
  const std::array<Read, 7> reads = {{{FeatureBlack, &m_values.black, 1},
                                      {FeatureBrightness, &m_values.brightness, 1},
                                      {FeatureSaturation, &m_values.saturation, 1},
                                      {FeatureWhitePoint, &m_values.whitePoint, 1},
                                      {FeatureCyan, &m_values.cyan, -1},
                                      {FeatureMagenta, &m_values.magenta, -1},
                                      {FeatureYellow, &m_values.yellow, -1}}};
  // A slider the model lacks keeps its value; one the model has but cannot give is a failure, the
  // first of which is answered once every slider has been read.
  DWORD status = ZORU_SUCCESS;
  for (const Read& read : reads) {
    if (m_pConfigWorker->IsFeaturePresent(read.featureId) == 0) continue;
    DWORD option = 0;
    const DWORD got = m_pConfigWorker->GetCurrentSelectedOption(read.featureId, &option, nullptr);
    if (got == ZORU_SUCCESS) {
      *read.value = read.sign * static_cast<int>(option);
      continue;
    }
    ZLogMessage(LogLevel::Error, u"CICDZoruAdvancedColorSettingsFeature::CreateOptionPost", __LINE__,
                u"The slider of feature %d could not be read", read.featureId);
    if (status == ZORU_SUCCESS) status = got;
  }
  return status;
}

// Only four of the seven sliders are taken here. Saturation, white point and black fall to the
// default, so a notification about them neither changes m_values nor causes a repaint;
// CreateOptionPost is where they are read.
bool CICDZoruAdvancedColorSettingsFeature::StoreSlider(DWORD featureId, DWORD option) {
  const int value = static_cast<int>(option);
  switch (featureId) {
    case FeatureBrightness:
      m_values.brightness = value;
      return true;
    case FeatureCyan:
      m_values.cyan = -value;
      return true;
    case FeatureMagenta:
      m_values.magenta = -value;
      return true;
    case FeatureYellow:
      m_values.yellow = -value;
      return true;
    default:
      return false;
  }
}

DWORD CICDZoruAdvancedColorSettingsFeature::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, u"CICDZoruAdvancedColorSettingsFeature::OnNotify", __LINE__, kNoWorker);
    return ZORU_FAILURE;
  }
  DWORD option = 0;
  // The read comes before any change, so a feature that cannot be read leaves the values and the
  // engine as they were. The reset feature must be readable too, although the option it holds is
  // not looked at.
  if (m_pConfigWorker->GetCurrentSelectedOption(featureId, &option, nullptr) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CICDZoruAdvancedColorSettingsFeature::OnNotify", __LINE__,
                u"Could not retreive the Current Selected Settings for Feature(%d)", featureId);
    return ZORU_FAILURE;
  }
  if (featureId == FeatureSlidersReset) {
    // Saturation, white point and black keep their values.
    for (DWORD slider : {FeatureBrightness, FeatureCyan, FeatureMagenta, FeatureYellow}) {
      // The stored value is zeroed before the worker is asked, so the preview shows the reset even
      // where the worker refuses the selection.
      StoreSlider(slider, 0);
      const DWORD zero = 0;
      // A refused selection is logged by the worker and leaves the one before.
      static_cast<void>(
          m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &slider, &zero, 2, 0, 0, 0));
    }
  } else if (!StoreSlider(featureId, option)) {
    // A feature without a slider here is not an error, and returning now avoids a needless
    // repaint.
    return ZORU_SUCCESS;
  }
  // One call after the loop covers all four reset sliders with a single repaint. Before the first
  // DrawPreview the window is null, and only the engine is rebuilt.
  UpdateSliders(m_hPreviewWnd);
  return ZORU_SUCCESS;
}

DWORD CICDZoruAdvancedColorSettingsFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in,
                                                          void* out) {
  (void)requestingFeatureId;
  if (escapeId != escape::ESCAPE_SELECT_OPTION || m_pConfigWorker == nullptr || in == nullptr || out == nullptr) {
    return ZORU_FAILURE;
  }
  // The out pointer is an input here: it carries the id of the feature to select, while in carries
  // the option.
  const DWORD featureId = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  // OnNotify follows whether or not the selection was accepted. It reads back the option the
  // worker now holds, so after a refusal the slider follows the worker and not the requested
  // value. The caller gets the result of the selection, not that of the notification.
  const DWORD status = m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(
      ClassAdvancedColorSettings, &featureId, escape::InOf<escape::ESCAPE_SELECT_OPTION>(in));
  // A notification: the object acts on it and logs its own failure.
  static_cast<void>(OnNotify(featureId));
  return status;
}

void CICDZoruAdvancedColorSettingsFeature::UpdateSliders(HWND window) {
  // The argument order differs from that of SliderValues: black comes fourth here but last in the
  // struct. All arguments have the same type, so a swap would compile unnoticed. SliderByte keeps
  // -40 as -40, but a value outside -128 to 127 wraps, 200 becoming -56.
  m_sliders.Update({SliderByte(m_values.brightness), SliderByte(m_values.saturation), SliderByte(m_values.whitePoint),
                    SliderByte(m_values.black), SliderByte(m_values.cyan), SliderByte(m_values.magenta),
                    SliderByte(m_values.yellow)});
  if (window == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  // FALSE leaves the background unerased, so the old picture stays visible until the new one is
  // painted over it.
  InvalidateRect(window, &client, FALSE);
}

// Runs two BeginPaint and EndPaint pairs, one for the plain bitmap and one inside
// DrawColorPreviewBmp. The UpdateSliders call between them is needed for more than the engine: the
// first pair validates the window, and without a new invalidation the second BeginPaint would get
// an empty update region and its drawing would be clipped away.
DWORD CICDZoruAdvancedColorSettingsFeature::DrawPreview(DWORD featureId, HWND window, LONG_PTR value) {
  (void)featureId;
  (void)value;
  PAINTSTRUCT paint{};
  const HDC dc = window != nullptr ? BeginPaint(window, &paint) : nullptr;
  if (dc == nullptr) return ZORU_FAILURE;
  // Stored before the worker is checked, so later notifications can repaint this window even if
  // this call draws nothing.
  m_hPreviewWnd = window;
  if (m_pConfigWorker == nullptr) {
    EndPaint(window, &paint);
    return ZORU_FAILURE;
  }
  const DWORD previewFeature = FeatureSlidersPreview;
  _FEATURE_INFO* info = nullptr;
  const DWORD status = m_pConfigWorker->GetFeatureInfo(&previewFeature, &info);
  // When the query succeeds but gives no record, the returned status is still success although
  // nothing is drawn. The paint has to be ended on this way out as well.
  if (status != ZORU_SUCCESS || info == nullptr || info->pUIInfo == nullptr) {
    EndPaint(window, &paint);
    return status;
  }
  const WORD bitmapId = LOWORD(info->pUIInfo->dwBitmapID);
  DrawBackgroundBitmap(window, dc, bitmapId);
  EndPaint(window, &paint);
  UpdateSliders(window);
  DrawColorPreviewBmp(window, bitmapId);
  return status;
}

// The bitmap is opened here just for its size, which centres it: in a client area 200 wide, a
// bitmap 64 wide starts at 100 - 32 = 68. DrawColorPreviewBmp must use the same arithmetic, so
// that the adjusted picture covers this one exactly.
void CICDZoruAdvancedColorSettingsFeature::DrawBackgroundBitmap(HWND window, HDC dc, WORD bitmapId) {
  const PackedDibResource dib(ResourceModule(), bitmapId);
  if (!dib) return;
  RECT client{};
  GetClientRect(window, &client);
  CopyResourceBitmap(
      ResourceModule(), dc, bitmapId,
      POINT{(client.left + client.right) / 2 - dib.Width() / 2, (client.top + client.bottom) / 2 - dib.Height() / 2});
}

void CICDZoruAdvancedColorSettingsFeature::DrawColorPreviewBmp(HWND window, WORD bitmapId) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  // Ends the paint on each later way out, including the exception thrown when an allocation fails.
  ScopeExit endPaint([&] { EndPaint(window, &paint); });
  RECT client{};
  GetClientRect(window, &client);
  SetMapMode(dc, MM_ANISOTROPIC);
  const POINT centre = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  const PackedDibResource dib(ResourceModule(), bitmapId);
  if (!dib) return;
  // A 24-bit bitmap holds its colours in the pixels, so there is no table to adjust and the pixels
  // themselves have to be converted.
  if (dib.BitsPerPixel() == 24) {
    DrawColorPreview24(dc, centre, bitmapId);
    return;
  }
  const DWORD count = dib.ColourCount();
  // Room for the header and the whole table: 256 colours take 40 + 1024 bytes. LPTR zeroes the
  // block, so the reserved byte of each colour stays 0.
  LocalBlock info(LocalAlloc(LPTR, sizeof(BITMAPINFOHEADER) + count * sizeof(RGBQUAD)));
  // The 8 bytes are a LOGPALETTE with its one built-in entry, so the block has room for one entry
  // more than count.
  LocalBlock paletteRecord(LocalAlloc(LPTR, 8 + count * sizeof(PALETTEENTRY)));
  if (!info || !paletteRecord) {
    ThrowVOZException(u"CICDZoruAdvancedColorSettingsFeature::DrawColorPreviewBmp", __LINE__, E_OUTOFMEMORY,
                      u"Allocation failed");
  }
  auto* adjusted = BlockAs<BITMAPINFO>(info);
  std::memcpy(&adjusted->bmiHeader, &dib.Header(), sizeof(BITMAPINFOHEADER));
  auto* palette = BlockAs<LOGPALETTE>(paletteRecord);
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(count);
  // Adjusting the table recolours the whole picture without touching a pixel, since the pixels are
  // only indices into it. The palette gets the same adjusted colours, in red, green, blue order
  // where RGBQUAD starts with blue.
  for (DWORD k = 0; k < count; ++k) {
    RGBQUAD& colour = adjusted->bmiColors[k];
    colour.rgbBlue = dib.Colours()[k].rgbBlue;
    colour.rgbGreen = dib.Colours()[k].rgbGreen;
    colour.rgbRed = dib.Colours()[k].rgbRed;
    m_sliders.AdjustColor(&colour.rgbRed, &colour.rgbGreen, &colour.rgbBlue);
    palette->palPalEntry[k] = PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
  }
  GdiObject<HPALETTE> created(CreatePalette(palette));
  // CreatePalette has made its own copy of the entries, so the record can go at once.
  paletteRecord.reset();
  const HPALETTE previous = created ? SelectPalette(dc, created.get(), FALSE) : nullptr;
  if (created) RealizePalette(dc);
  const int width = dib.Width();
  const int height = dib.Height();
  // The pixel indices come straight from the resource; only the table passed with them is the
  // adjusted one. If no palette could be created, the drawing still takes place.
  StretchDIBits(dc, centre.x - width / 2, centre.y - height / 2, width, height, 0, 0, width, height, dib.Bits(),
                adjusted, DIB_RGB_COLORS, SRCCOPY);
  // The palette must be out of the DC before its owner deletes it, which happens at the end of
  // this function and before the paint is ended.
  if (created) SelectPalette(dc, previous, FALSE);
}

void CICDZoruAdvancedColorSettingsFeature::DrawColorPreview24(HDC dc, POINT centre, WORD bitmapId) {
  const PackedDibResource dib(ResourceModule(), bitmapId);
  if (!dib || dib.BitsPerPixel() != 24) return;
  const int width = dib.Width();
  const int height = dib.Height();
  // The engine runs over a copy of the whole bitmap, header included, so the resource stays as it
  // is.
  const LocalBlock copy = dib.AdjustedCopy24(
      [this](uint8_t& red, uint8_t& green, uint8_t& blue) { m_sliders.AdjustColor(&red, &green, &blue); });
  // Without a copy nothing is drawn and nothing is reported; in DrawPreview the plain bitmap
  // painted earlier then stays visible.
  if (!copy) return;
  const auto* header = BlockAs<BITMAPINFOHEADER>(copy);
  // The pixels follow the header directly, because this copy has no colour table between them.
  const auto* pixels = reinterpret_cast<const uint8_t*>(header + 1);
  StretchDIBits(dc, centre.x - width / 2, centre.y - height / 2, width, height, 0, 0, width, height, pixels,
                reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
}
