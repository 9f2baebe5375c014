/*
 * Reads the size of the selected paper and writes it to two features, once bare and once behind a
 * label chosen by the resize mode. Refresh leads: orientation, size, rotation, margins, texts and
 * then the selected unit. The texts are built from the members SetPaperDimensions fills, so
 * measuring comes first and a failure there ends the refresh. Rotation counts only at actual size.
 */
#include "uiplugin/pagelayout/CZoruPaperDimension.h"

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kPaperRefresh[] = u"CZoruPaperDimension::SetPaperDimensions";
constexpr DWORD kPaperLoadedRolls = 6381;
constexpr DWORD kPaperMarginsLayoutPaper = 2;

}  // namespace

CZoruPaperDimension::CZoruPaperDimension() : m_hShownWindow(nullptr), m_hSizeWindow(nullptr) {}

DWORD CZoruPaperDimension::TextFeature() const { return layout::FeaturePaperDimensions; }
// Both features show a size in a unit, so both are listed and change unit together.
std::vector<DWORD> CZoruPaperDimension::UnitFeatures() const {
  return {layout::FeaturePaperDimensions, layout::FeaturePaperSizeShown};
}
DWORD CZoruPaperDimension::RefreshEscape() const { return escape::ESCAPE_REFRESH_PAPER_DIMENSION; }
DWORD CZoruPaperDimension::TwinTextFeature() const { return layout::FeatureTargetDimensions; }

// Each of the two features has a window slot of its own; a slot stays null until a window is
// stored in it.
HWND* CZoruPaperDimension::WindowOf(DWORD featureId) {
  if (featureId == layout::FeaturePaperSizeShown) return &m_hShownWindow;
  if (featureId == layout::FeaturePaperDimensions) return &m_hSizeWindow;
  return nullptr;
}
std::vector<HWND> CZoruPaperDimension::Windows() const { return {m_hShownWindow, m_hSizeWindow}; }

DWORD CZoruPaperDimension::TellTwin() {
  escape::Notify<escape::ESCAPE_REFRESH_PDO_DIMENSION>(m_pConfigWorker, layout::FeaturePaperDimensions,
                                                       layout::FeatureTargetDimensions, nullptr, nullptr);
  return escape::Send<escape::ESCAPE_REFRESH_LOADED_ROLL_INFO>(m_pConfigWorker, layout::FeaturePaperDimensions,
                                                               kPaperLoadedRolls, nullptr, nullptr);
}

// An oversize paper is enough by itself. Otherwise, beyond what the printed page asks for, the
// resize mode must be actual size. One selection that cannot be read makes the whole chain false.
bool CZoruPaperDimension::AreMarginsAdded() {
  if (TargetIsOversize(layout::FeaturePaperSize)) return true;
  DWORD mode = 0;
  DWORD layoutMode = 0;
  DWORD margins = 0;
  return m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureResizeMode, &mode, nullptr) == ZORU_SUCCESS &&
         mode == layout::ResizeActualSize &&
         m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureLayoutMode, &layoutMode, nullptr) == ZORU_SUCCESS &&
         layoutMode == layout::LayoutWithMargins &&
         m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureMarginOptions, &margins, nullptr) == ZORU_SUCCESS &&
         margins == kPaperMarginsLayoutPaper;
}

DWORD CZoruPaperDimension::SetPaperDimensions() {
  DWORD paper = 0;
  DWORD userValue = 0;
  const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(layout::FeaturePaperSize, &paper, &userValue);
  if (read != ZORU_SUCCESS || userValue != 0) {
    // A size the user typed is not the paper's: the size shown stays.
    ZLogMessage(LogLevel::Error, kPaperRefresh, __LINE__,
                u"Failed to retreive the current selected paper size. Error=%d", read);
    // For a typed size read is ZORU_SUCCESS, so Refresh carries on and builds the texts from the
    // size last measured. A failed read returns its own status and ends Refresh.
    return read;
  }
  escape::PaperDimension size;
  const DWORD answer = escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(
      m_pConfigWorker, layout::FeaturePaperDimensions, layout::FeaturePaperSize, &paper, &size);
  if (answer != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kPaperRefresh, __LINE__, u"Feature Escape Failed to get Paperdimension. Error=%d",
                answer);
    return ZORU_FAILURE;
  }
  // The members change only after a successful answer, so a failure keeps the last good size.
  m_nWidth = size.width;
  m_nHeight = size.length;
  return ZORU_SUCCESS;
}

DWORD CZoruPaperDimension::Refresh() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  if (!ReadOrientation()) return ZORU_FAILURE;
  const DWORD measured = SetPaperDimensions();
  if (measured != ZORU_SUCCESS) return measured;
  // Cleared on each refresh so that a turn found at actual size does not linger after the mode
  // changes. Unlike in the printed page's Refresh, a code of 0 does not stop the texts from being
  // written.
  m_nRotationCode = 0;
  DWORD mode = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureResizeMode, &mode, nullptr) == ZORU_SUCCESS &&
      mode == layout::ResizeActualSize) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureRotation, &m_nRotationCode, nullptr));
    // This sits inside the actual size branch on purpose of the rule above: in other modes
    // automatic rotation leaves the paper's text alone.
    if (m_nAutoRotate != 0) m_nRotationCode = layout::Rotation90;
  }
  // A mode that could not be read is still 0 and takes the second label, like the modes other than
  // actual size.
  const std::u16string& prefix = mode == layout::ResizeActualSize ? m_labels[FirstPrefix] : m_labels[SecondPrefix];
  const bool margins = AreMarginsAdded();
  // The callback gets a size already formatted in one unit and returns the text for each feature.
  // Label and margins word go to the second feature only, so the first remains a plain size.
  const DWORD built = PutTexts([&](const std::u16string& size) {
    return std::vector<std::pair<DWORD, std::u16string>>{
        {layout::FeaturePaperDimensions, size}, {layout::FeaturePaperSizeShown, PrefixedText(prefix, size, margins)}};
  });
  if (built == ZORU_FAILURE) return built;
  return ReselectUnit();
}
