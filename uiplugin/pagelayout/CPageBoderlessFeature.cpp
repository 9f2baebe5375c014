/*
 * Lets the base feature convert PrintTickets while the layout is borderless, and passes selections
 * and redraws on through the worker. Both conversions hand the base call as a lambda to
 * InBorderlessMode, which leaves the reading of the layout mode to ConvertInLayoutMode. The escape
 * and the notification work on their own: one selects an option in a feature the sender names, the
 * other sends an escape to the class of the layout mode.
 */
#include "uiplugin/pagelayout/CPageBoderlessFeature.h"

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/pagelayout/LayoutModeConversion.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

template <typename Convert>
DWORD CPageBoderlessFeature::InBorderlessMode(LPCWSTR method, Convert&& convert) {
  if (m_pConfigWorker == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  return ConvertInLayoutMode(*m_pConfigWorker, layout::LayoutBorderless, method, convert);
}

DWORD CPageBoderlessFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  return InBorderlessMode(u"CPageBoderlessFeature::OnPrintTicketToDevmodeConversion",
                          [&] { return CZoruFeature::OnPrintTicketToDevmodeConversion(printTicket); });
}

DWORD CPageBoderlessFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  return InBorderlessMode(u"CPageBoderlessFeature::OnDevmodeToPrintTicketConversion",
                          [&] { return CZoruFeature::OnDevmodeToPrintTicketConversion(printTicket); });
}

DWORD CPageBoderlessFeature::FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) {
  if (escapeId != escape::ESCAPE_SELECT_OPTION) return ZORU_SUCCESS;
  if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) {
    Refuse(u"CPageBoderlessFeature::FeatureEscape", __LINE__, ERROR_INVALID_DATA, u"m_pConfigWorker is invalid");
    return ZORU_FAILURE;
  }
  const DWORD option = *escape::InOf<escape::ESCAPE_SELECT_OPTION>(in);
  // out carries the target feature's id: it is read here and not written, so the sender has to
  // fill it beforehand.
  const DWORD feature = *escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out);
  const DWORD classId = static_cast<DWORD>(m_nClassID);
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetFeatureState(classId, feature, layout::FeatureStateShown));
  return m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(classId, &feature, &option);
}

DWORD CPageBoderlessFeature::OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) {
  // changeBits is compared as a whole, not masked, so a change that carries other bits is turned
  // away too. This failure is not logged.
  if (m_pConfigWorker == nullptr || featureId != layout::FeatureImageEnlargement ||
      changeBits != layout::ChangedByUser) {
    return ZORU_FAILURE;
  }
  // A layout mode of the plain document class, which the base feature serves, has no previews to
  // redraw and answers the escape as unknown: asked, it would log that as an error on every pick.
  DWORD owner = 0;
  // An owner that can't be read does not stop the redraw: the escape is sent unless the plain
  // class is known to own the layout mode.
  if (m_pConfigWorker->GetClassIDForFeature(layout::FeatureLayoutMode, &owner) == ZORU_SUCCESS &&
      owner == layout::PlainDocumentClass) {
    return ZORU_FAILURE;
  }
  return escape::Send<escape::ESCAPE_REDRAW_LAYOUT_PREVIEWS>(m_pConfigWorker, layout::FeatureImageEnlargement,
                                                             layout::FeatureLayoutMode, nullptr, nullptr);
}
