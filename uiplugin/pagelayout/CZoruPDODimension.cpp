/*
 * Works out the size of the printed page, puts it as text on a single feature and reports it to
 * the delivery feature. Refresh leads: it reads the orientation, has SetPDODimensions measure and
 * scale, settles the rotation code and the margins, and then writes the texts and selects the unit
 * again. A step that fails before the texts are written ends the refresh and leaves them as they
 * were. The size as read and the size after scaling live in separate members, which keeps repeated
 * refreshes from adding up.
 */
#include "uiplugin/pagelayout/CZoruPDODimension.h"

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kPrintedRefresh[] = u"CZoruPDODimension::SetPDODimensions";
constexpr DWORD kPrintedLoadedRolls = 6381;
constexpr DWORD kPrintedDelivery = kFeatureOutputDestination;
constexpr DWORD kPrintedMarginsLayoutPaper = 2;

}  // namespace

CZoruPDODimension::CZoruPDODimension() : m_hWindow(nullptr) {}

DWORD CZoruPDODimension::TextFeature() const { return layout::FeatureTargetDimensions; }
std::vector<DWORD> CZoruPDODimension::UnitFeatures() const { return {layout::FeatureTargetDimensions}; }
DWORD CZoruPDODimension::RefreshEscape() const { return escape::ESCAPE_REFRESH_PDO_DIMENSION; }
DWORD CZoruPDODimension::TwinTextFeature() const { return layout::FeaturePaperDimensions; }

// Hands out the address of the slot, so a caller can set the handle as well as read it. Null means
// the feature is not shown by this class.
HWND* CZoruPDODimension::WindowOf(DWORD featureId) {
  return featureId == layout::FeatureTargetDimensions ? &m_hWindow : nullptr;
}
std::vector<HWND> CZoruPDODimension::Windows() const { return {m_hWindow}; }

// The paper's text is told first and its answer is not used; the status returned is that of the
// loaded roll request alone.
DWORD CZoruPDODimension::TellTwin() {
  escape::Notify<escape::ESCAPE_REFRESH_PAPER_DIMENSION>(m_pConfigWorker, layout::FeatureTargetDimensions,
                                                         layout::FeaturePaperDimensions, nullptr, nullptr);
  return escape::Send<escape::ESCAPE_REFRESH_LOADED_ROLL_INFO>(m_pConfigWorker, layout::FeatureTargetDimensions,
                                                               kPrintedLoadedRolls, nullptr, nullptr);
}

// An oversize target settles the question by itself. Otherwise layout mode and margin option must
// both match, and a selection that cannot be read counts as no margins. The worker must be set,
// which Refresh checks before it calls this.
bool CZoruPDODimension::AreMarginsAdded() {
  if (TargetIsOversize(layout::FeatureTargetPaper)) return true;
  DWORD layoutMode = 0;
  DWORD margins = 0;
  return m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureLayoutMode, &layoutMode, nullptr) == ZORU_SUCCESS &&
         layoutMode == layout::LayoutWithMargins &&
         m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureMarginOptions, &margins, nullptr) == ZORU_SUCCESS &&
         margins == kPrintedMarginsLayoutPaper;
}

DWORD CZoruPDODimension::SetPDODimensions() {
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, kPrintedRefresh, __LINE__, u"The Config Worker is not yet set");
    return ZORU_FAILURE;
  }
  DWORD status = ZORU_SUCCESS;
  DWORD mode = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureResizeMode, &mode, nullptr));
  const DWORD source = mode == layout::ResizeDocumentOn ? layout::FeatureTargetPaper : layout::FeaturePaperSize;
  DWORD option = 0;
  DWORD userValue = 0;
  escape::PaperDimension size{m_nReadWidth, m_nReadHeight};
  // With a user value the option does not stand for a listed paper, so no size is asked for and
  // the one last read is used.
  if (m_pConfigWorker->GetCurrentSelectedOption(source, &option, &userValue) == ZORU_SUCCESS && userValue == 0) {
    // The paper size feature answers for both sources: option may come from the target paper, but
    // the sizes are looked up in one place.
    const DWORD answer = escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(m_pConfigWorker, layout::FeatureTargetPaper,
                                                                            layout::FeaturePaperSize, &option, &size);
    // Only when printing on another paper does a missing answer fail the refresh. In the other
    // modes the method goes on with the size last read.
    if (answer != ZORU_SUCCESS && mode == layout::ResizeDocumentOn) {
      ZLogMessage(LogLevel::Error, kPrintedRefresh, __LINE__, u"Feature Escape Failed to get Paperdimension. Error=%d",
                  answer);
      status = ZORU_FAILURE;
    }
    if (answer == ZORU_SUCCESS) {
      m_nReadWidth = size.width;
      m_nReadHeight = size.length;
    }
  }
  // Each call starts again from the unscaled size, so the percentage is applied once: 297000 at 25
  // percent gives 74250 however often the page is refreshed. Any fraction is cut off, not rounded.
  m_nWidth = m_nReadWidth;
  m_nHeight = m_nReadHeight;
  DWORD scale = 0;
  if (mode == layout::ResizeByPercentage &&
      m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureScale, &scale, nullptr) == ZORU_SUCCESS) {
    m_nWidth = static_cast<LONG>(m_nWidth * (static_cast<double>(scale) / 100.0));
    m_nHeight = static_cast<LONG>(m_nHeight * (static_cast<double>(scale) / 100.0));
  }
  const escape::PaperDimension printed{m_nWidth, m_nHeight};
  // The size goes out before orientation and rotation are applied, and also when the read above
  // has failed; in that case it is the last size known.
  escape::Notify<escape::ESCAPE_REPORT_PDO_SIZE>(m_pConfigWorker, layout::FeatureTargetDimensions, kPrintedDelivery,
                                                 &printed, nullptr);
  return status;
}

DWORD CZoruPDODimension::Refresh() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  if (!ReadOrientation()) return ZORU_FAILURE;
  if (SetPDODimensions() != ZORU_SUCCESS) return ZORU_FAILURE;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureRotation, &m_nRotationCode, nullptr));
  // Automatic rotation overrides the selected rotation. It also replaces a code that is still 0,
  // so it has to come before the test for 0 below.
  if (m_nAutoRotate != 0) m_nRotationCode = layout::Rotation90;
  // Without the rotation feature the page's texts stay as they are.
  if (m_nRotationCode == 0) return ZORU_FAILURE;
  const bool margins = AreMarginsAdded();
  const DWORD built = PutTexts([&](const std::u16string& size) {
    return std::vector<std::pair<DWORD, std::u16string>>{
        {layout::FeatureTargetDimensions, PrefixedText(m_labels[FirstPrefix], size, margins)}};
  });
  if (built == ZORU_FAILURE) return built;
  return ReselectUnit();
}
