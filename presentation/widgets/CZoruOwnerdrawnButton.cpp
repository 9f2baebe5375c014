/*
 * Draws a button as a stretched bitmap or an icon, lets the UI plug-in paint some features partly
 * or wholly, and reports mouse activity to it. DrawItem picks the layers by m_featureId: the
 * plug-in's preview alone, or the image first, then for some features a preview and the current
 * option's text. DrawValueText finds that text by m_value among the items from AddItem. Once
 * AttachWindow has subclassed the control, SubclassProcedure tells the plug-in of four messages
 * and then lets the button handle them as usual.
 */
#include "presentation/widgets/CZoruOwnerdrawnButton.h"

#include <winnls.h>

#include <algorithm>
#include <iterator>

#include "common/featureids/FeatureIds.h"
#include "common/ownership/GdiObjects.h"
#include "presentation/widgets/ControlSubclass.h"
#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

namespace {

// Shared by all buttons of this class: Attach receives its address and Pass its value.
WNDPROC g_ownerdrawnButtonProcedure = nullptr;

constexpr size_t kItemTextChars = 259;
constexpr int kHiddenItem = 3;
constexpr int kLargeIconFeature = 6384;
constexpr int kLargeIconSide = 27;
constexpr int kSmallIconSide = 16;
constexpr LANGID kHebrew = 1037;
constexpr LANGID kArabic = 1025;

// Features whose whole button the UI plug-in draws.
constexpr int kWholePreviews[] = {kFeaturePreview,
                                  6025,
                                  6087,
                                  6319,
                                  kFeatureAfterPicture,
                                  kFeatureBeforePicture,
                                  kFeatureHighlightDisc,
                                  kFeatureHighlightRing,
                                  kFeatureHighlightKnob,
                                  kFeatureMidtoneDisc,
                                  kFeatureMidtoneRing,
                                  kFeatureMidtoneKnob,
                                  kFeatureShadowDisc,
                                  kFeatureShadowRing,
                                  kFeatureShadowKnob};
// Features whose preview is drawn over the image.
constexpr int kOverlayPreview = 6553;
constexpr int kFirstOverlayPreview = 6350;
constexpr int kLastOverlayPreview = 6374;
// Features whose preview carries the current option's text.
constexpr int kTextPreviews[] = {kFeaturePaperDimensions, kFeatureTargetDimensions, kFeaturePaperSizeShown};

// N is deduced from the array, so a feature added to a list needs no count to be changed.
template <size_t N>
bool OneOf(const int (&list)[N], int feature) {
  return std::find(std::begin(list), std::end(list), feature) != std::end(list);
}

}  // namespace

CZoruOwnerdrawnButton::CZoruOwnerdrawnButton(CZoruWidgetInfo& info)
    : CZoruButton(info), m_bitmapId(info.GetBitmapID()), m_iconId(info.GetIconID()) {}

void CZoruOwnerdrawnButton::ClearItems() { m_items.clear(); }

void CZoruOwnerdrawnButton::AddItem(int optionId, LPCWSTR text, int bitmapId, int iconId, int displayState) {
  if (displayState == kHiddenItem) return;
  std::u16string kept = text != nullptr ? std::u16string(text) : std::u16string();
  // Longer texts are cut to 259 characters; a null text has become an empty one by now, so its
  // option still gets an item.
  if (kept.size() > kItemTextChars) kept.resize(kItemTextChars);
  m_items.push_back(Item{optionId, std::move(kept), displayState, bitmapId, iconId});
  m_hasItems = true;
}

void CZoruOwnerdrawnButton::SetBitmapID(int id) {
  if (id != 0) m_bitmapId = id;
}

void CZoruOwnerdrawnButton::AttachWindow(HWND dialog) {
  // A null dialog stops here, before the base class hears of it, so an existing attachment stays
  // as it was.
  if (dialog == nullptr) return;
  CZoruButton::AttachWindow(dialog);
  ControlSubclass::Attach(ControlWindow(), SubclassProcedure, &g_ownerdrawnButtonProcedure, this);
}

LRESULT CALLBACK CZoruOwnerdrawnButton::SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  // The end of a drag that never sees its button-up (another window took the mouse) is told too,
  // so that a feature that clipped the cursor gives it back.
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_CAPTURECHANGED) {
    auto* widget = ControlSubclass::WidgetOf<CZoruOwnerdrawnButton>(control);
    IZoruConfigUICallbacksIntf* callbacks = widget != nullptr ? widget->OwnerCallbacks() : nullptr;
    if (callbacks != nullptr) {
      // For the mouse messages both halves are signed, since a captured mouse can be left of or
      // above the button: a low word of 0xFFFB is -5, not 65531.
      POINT position{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      ClientToScreen(control, &position);
      // The plug-in's answer changes nothing here: the message is handled either way.
      static_cast<void>(
          callbacks->OnMouseNotify(static_cast<DWORD>(widget->GetFeatureID()), control, &position, message));
    }
  }
  // Passed on in every case, because the button still needs its presses, releases and capture
  // changes to work.
  return ControlSubclass::Pass(g_ownerdrawnButtonProcedure, control, message, wParam, lParam);
}

void CZoruOwnerdrawnButton::DrawPreview(HWND button) {
  IZoruConfigUICallbacksIntf* callbacks = OwnerCallbacks();
  if (callbacks == nullptr) return;
  HMODULE module = m_notifier->GetPresentationModule();
  // A preview not drawn leaves the button's picture as it was.
  static_cast<void>(
      callbacks->DrawPreview(static_cast<DWORD>(m_featureId), button, reinterpret_cast<LONG_PTR>(module)));
}

void CZoruOwnerdrawnButton::DrawImage(const DRAWITEMSTRUCT& item) {
  const int width = item.rcItem.right - item.rcItem.left;
  const int height = item.rcItem.bottom - item.rcItem.top;
  if (m_bitmapId != 0) {
    GdiObject<HBITMAP> bitmap(LoadBitmapW(reinterpret_cast<HINSTANCE>(ResourceModule()), MAKEINTRESOURCEW(m_bitmapId)));
    // A bitmap that cannot be loaded leaves the button without an image; the icon is not tried in
    // its place.
    if (!bitmap) return;
    BITMAP size{};
    GetObjectW(bitmap.get(), sizeof(size), &size);
    MemoryDC source(CreateCompatibleDC(item.hDC));
    SelectedObject selected(source.get(), bitmap.get());
    // A right-to-left dialog mirrors its buttons' contexts; the picture stays as drawn.
    StretchBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, source.get(), 0, 0, size.bmWidth,
               size.bmHeight, SRCCOPY | NOMIRRORBITMAP);
    return;
  }
  if (m_iconId == 0) return;
  const bool large = m_featureId == kLargeIconFeature;
  const int side = large ? kLargeIconSide : kSmallIconSide;
  IconHandle icon(static_cast<HICON>(LoadImageW(reinterpret_cast<HINSTANCE>(ResourceModule()),
                                                MAKEINTRESOURCEW(m_iconId), IMAGE_ICON, side, side, 0)));
  // The icon moves with the pressed state, so a new state asks for a full repaint without erasing.
  // The state is stored first, so a repaint in the same state does not ask again.
  if (item.itemState != m_lastItemState) {
    m_lastItemState = item.itemState;
    InvalidateRect(item.hwndItem, nullptr, FALSE);
  }
  if (!icon) return;
  // Pressing shifts the icon by 2 pixels both ways: a small icon goes from 1 to 3, the large one
  // from 0 to 2.
  const int offset = (large ? 0 : 1) + ((item.itemState & ODS_SELECTED) != 0 ? 2 : 0);
  DrawIconEx(item.hDC, offset, offset, icon.get(), side, side, 0, nullptr, DI_NORMAL);
}

void CZoruOwnerdrawnButton::DrawValueText(const DRAWITEMSTRUCT& item) {
  if (m_items.empty()) return;
  // If two items share an option id, the first one added is shown; a value without an item draws
  // no text.
  auto shown = std::find_if(m_items.begin(), m_items.end(), [&](const Item& each) { return each.optionId == m_value; });
  if (shown == m_items.end()) return;
  const LANGID language = GetUserDefaultUILanguage();
  const UINT alignment = language == kHebrew || language == kArabic ? DT_LEFT : DT_RIGHT;
  RECT area = item.rcItem;
  DrawTextW(item.hDC, shown->text.c_str(), -1, &area, alignment);
}

void CZoruOwnerdrawnButton::DrawItem(const DRAWITEMSTRUCT* item) {
  if (item == nullptr) return;
  // The plug-in gets the button's window rather than the item's device context, and no image is
  // drawn beneath its picture.
  if (OneOf(kWholePreviews, m_featureId)) {
    DrawPreview(item->hwndItem);
    return;
  }
  DrawImage(*item);
  // With no bitmap set, the icon alone is the picture of this feature, so the preview tests are
  // skipped.
  if (m_iconId != 0 && m_bitmapId == 0 && m_featureId == kLargeIconFeature) return;
  if (m_featureId == kOverlayPreview || (m_featureId >= kFirstOverlayPreview && m_featureId <= kLastOverlayPreview)) {
    DrawPreview(item->hwndItem);
  }
  // The text comes after the preview, which could otherwise paint over it.
  if (OneOf(kTextPreviews, m_featureId)) {
    DrawPreview(item->hwndItem);
    DrawValueText(*item);
  }
}
