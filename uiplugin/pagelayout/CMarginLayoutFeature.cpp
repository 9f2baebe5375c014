/*
 * Answers conversions, escapes, change notices and constraint callbacks for the margins, and
 * leaves the drawing to DrawPreview. The two window handles and the instance value start empty and
 * are filled in by DrawPreview, so a redraw or an invalidation reaches a picture only once it has
 * been drawn. Conversions hand the base class's work to ConvertInLayoutMode together with the
 * layout they belong to. A constraint callback first stores its message, then notifies the two
 * dimension features.
 */
#include "uiplugin/pagelayout/CMarginLayoutFeature.h"

#include <winuser.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/features/MessageOption.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/model/ZoruOption.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/pagelayout/LayoutModeConversion.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kMarginsPaperSymbolWidth = 93;

}  // namespace

// Kind 0 with enlargement 0 stands until ReadLayoutState first accepts an option.
CMarginLayoutFeature::CMarginLayoutFeature()
    : m_hLayoutPictureWindow(nullptr),
      m_hMarginPreviewWindow(nullptr),
      m_rcPaperSymbol{},
      m_hPreviewInstance(0),
      m_nPaperSymbolWidth(kMarginsPaperSymbolWidth),
      m_rcClient{},
      m_hDrawingDC(nullptr),
      m_nLayoutKind(0),
      m_nEnlargement(0) {}

DWORD CMarginLayoutFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  // Having no worker counts as success in this direction, while the opposite conversion refuses it
  // as a failure.
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  return ConvertInLayoutMode(*m_pConfigWorker, layout::LayoutWithMargins,
                             u"CMarginLayoutFeature::OnPrintTicketToDevmodeConversion",
                             [&] { return CZoruFeature::OnPrintTicketToDevmodeConversion(printTicket); });
}

DWORD CMarginLayoutFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CMarginLayoutFeature::OnDevmodeToPrintTicketConversion";
  if (m_pConfigWorker == nullptr || printTicket == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
           m_pConfigWorker == nullptr ? u"m_pConfigWorker is invalid" : u"pPrintTicket is invalid");
    return ZORU_FAILURE;
  }
  return ConvertInLayoutMode(*m_pConfigWorker, layout::LayoutWithMargins, kMethod,
                             [&] { return CZoruFeature::OnDevmodeToPrintTicketConversion(printTicket); });
}

DWORD CMarginLayoutFeature::FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) {
  if (escapeId == escape::ESCAPE_SELECT_OPTION) {
    // An incomplete request selects nothing and is still answered with success.
    if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) return ZORU_SUCCESS;
    return m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(static_cast<DWORD>(m_nClassID),
                                                                       escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out),
                                                                       escape::InOf<escape::ESCAPE_SELECT_OPTION>(in));
  }
  if (escapeId == escape::ESCAPE_REDRAW_LAYOUT_PREVIEWS) {
    // Each picture answers for itself; the margins' preview is the one the escape reports.
    static_cast<void>(DrawPreview(LayoutPicture, m_hLayoutPictureWindow, m_hPreviewInstance));
    // DrawPreview refuses a null window, so this fails until the margin preview has been drawn
    // once, even if the layout picture was just redrawn.
    return DrawPreview(MarginPreview, m_hMarginPreviewWindow, m_hPreviewInstance);
  }
  return ZORU_SUCCESS;
}

DWORD CMarginLayoutFeature::OnNotifyFeatureChanged(DWORD, DWORD changeBits) {
  // The value is compared whole, not bit by bit: 7 passes, while 3 is refused and repaints
  // nothing.
  if (changeBits != layout::ChangedByUser) return ZORU_FAILURE;
  const bool pictureInvalidated =
      m_hLayoutPictureWindow != nullptr && InvalidateRect(m_hLayoutPictureWindow, nullptr, TRUE);
  if (m_hMarginPreviewWindow != nullptr) InvalidateRect(m_hMarginPreviewWindow, nullptr, TRUE);
  // A known margin preview window is enough for success; otherwise the layout picture's
  // invalidation must have worked.
  return m_hMarginPreviewWindow != nullptr || pictureInvalidated ? ZORU_SUCCESS : ZORU_FAILURE;
}

// Dereferences the worker unchecked, so the caller must have tested it.
DWORD CMarginLayoutFeature::PutMessage(DWORD stringId) {
  WCHAR text[MessageChars] = {};
  DWORD chars = MessageChars;
  // A text that cannot be read leaves the message empty.
  static_cast<void>(ReadString(stringId, text, &chars));
  // Index 511 is forced to zero, so the text ends inside the buffer whatever ReadString wrote.
  text[MessageChars - 1] = u'\0';
  return PutMessageOption(*m_pConfigWorker, static_cast<DWORD>(m_nClassID), layout::FeatureMarginsMessage, text,
                          u"CMarginLayoutFeature::ConstraintCallBack");
}

DWORD CMarginLayoutFeature::ConstraintCallBack(DWORD, LPCSTR actionData1, LPCSTR, LPCSTR) {
  if (actionData1 != nullptr) {
    // Text without leading digits parses to 0, so "abc" fails like "0", before any notification is
    // sent; "5406" gives 5406. A null pointer skips only the message.
    const DWORD stringId = static_cast<DWORD>(std::strtoul(actionData1, nullptr, 10));
    if (stringId == 0) return ZORU_FAILURE;
    // A message not shown changes no setting.
    if (m_pConfigWorker != nullptr) static_cast<void>(PutMessage(stringId));
  }
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  escape::Notify<escape::ESCAPE_REFRESH_PAPER_DIMENSION>(m_pConfigWorker, layout::FeatureLayoutMode,
                                                         layout::FeaturePaperDimensions, nullptr, nullptr);
  // Only this second answer is returned; that of the paper dimensions before it is not looked at.
  return escape::Send<escape::ESCAPE_REFRESH_PDO_DIMENSION>(m_pConfigWorker, layout::FeatureLayoutMode,
                                                            layout::FeatureTargetDimensions, nullptr, nullptr);
}
