/*
 * Builds the size texts in both units as options of the text features and keeps the selection of
 * one of them as the unit in use. Most triggers, such as an escape, a constraint or loaded
 * settings, end in Refresh, which the derived class supplies and which can use the helpers here to
 * read the orientation, format the size and store the texts. A click switches the own unit first
 * and then tells the twin, whose refresh escape makes it switch as well. Windows handed over for
 * the preview are remembered and only invalidated later.
 */
#include "uiplugin/pagelayout/CZoruDimensionText.h"

#include <winuser.h>

#include <cstdio>
#include <utility>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/identity/RegionalNumbers.h"
#include "common/settings/SettingsValueCodes.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kTextProductTypeAlwaysPortrait = 3;
constexpr DWORD kTextPortrait = 1;
constexpr DWORD kTextLandscape = 2;

// Widens byte by byte, which is right only for ASCII, such as the digits, points and the x of a
// formatted size.
std::u16string TextWidened(const char* text) {
  std::u16string wide;
  for (const char* c = text; *c != 0; ++c) wide.push_back(static_cast<char16_t>(*c));
  return wide;
}

}  // namespace

CZoruDimensionText::CZoruDimensionText()
    : m_nOrientation(kTextPortrait),
      m_nRotationCode(0),
      m_nAutoRotate(0),
      m_nWidth(0),
      m_nHeight(0),
      m_labels{u"inches", u"mm", u"", u"", u"margins"},
      m_nProductType(0) {}

// Sizes are in micrometres: 210000 x 297000 with 25400 per unit gives 8.27 x 11.69, and in
// landscape 11.69 x 8.27. The unit is added after the regional rewriting, so its text stays as it
// is.
std::u16string CZoruDimensionText::SizeText(LONG width, LONG height, LONG perUnit, DWORD orientation,
                                            const std::u16string& unit) {
  float w = static_cast<float>(width) / static_cast<float>(perUnit);
  float h = static_cast<float>(height) / static_cast<float>(perUnit);
  // Only the value 2 exchanges the sides; any other, 0 included, is shown as portrait.
  if (orientation == kTextLandscape) std::swap(w, h);
  char text[96] = {};
  std::snprintf(text, sizeof(text), "%.2f x %.2f ", static_cast<double>(w), static_cast<double>(h));
  // The numbers as the user's region writes them: "210,00 x 297,00 mm" in Germany.
  return RegionalNumbers::Written(TextWidened(text)) + unit;
}

std::u16string CZoruDimensionText::PrefixedText(const std::u16string& prefix, const std::u16string& size,
                                                bool marginsAdded) const {
  // Without a prefix the size stands alone: a name that began with a space could not be typed back.
  std::u16string text = prefix.empty() ? size : prefix + u" " + size;
  if (marginsAdded) text += u" + " + m_labels[MarginsWord];
  return text;
}

// A failed read returns the last type that was read, or 0 before the first. The worker must be
// set, since it is not checked here.
int CZoruDimensionText::ProductType() {
  int type = 0;
  if (m_pConfigWorker->ProductDataManager() != nullptr &&
      m_pConfigWorker->ProductDataManager()->GetProductType(&type) == ZORU_SUCCESS) {
    m_nProductType = type;
  }
  return m_nProductType;
}

bool CZoruDimensionText::ReadOrientation() {
  DWORD orientation = 0;
  const bool read =
      m_pConfigWorker->GetCurrentSelectedOption(layout::FeatureOrientation, &orientation, nullptr) == ZORU_SUCCESS;
  // 0 marks an orientation that could not be read, and PutTexts refuses to work with it.
  m_nOrientation = read ? orientation : 0;
  DWORD source = 0;
  // Product type 3 and the tray force portrait even when the selection could not be read. The
  // paper source is asked for only with other product types.
  if (ProductType() == static_cast<int>(kTextProductTypeAlwaysPortrait) ||
      (m_pConfigWorker->GetCurrentSelectedOption(layout::FeaturePaperSource, &source, nullptr) == ZORU_SUCCESS &&
       source == kSourceTray)) {
    m_nOrientation = kTextPortrait;
  }
  // A forced portrait counts as known although the read failed.
  return m_nOrientation != 0 || read;
}

DWORD CZoruDimensionText::TurnedOrientation() const {
  if (m_nRotationCode != layout::Rotation90 && m_nRotationCode != layout::Rotation270) return m_nOrientation;
  // Anything but portrait becomes portrait here, an unread 0 too, so callers must sort that out
  // beforehand.
  return m_nOrientation == kTextPortrait ? kTextLandscape : kTextPortrait;
}

bool CZoruDimensionText::TargetIsOversize(DWORD featureId) {
  DWORD option = 0;
  DWORD category = 0;
  // The option selected in the given feature is looked up among the paper sizes, so its ids must
  // be those of the paper size feature. A failed read counts as not oversize.
  return m_pConfigWorker->GetCurrentSelectedOption(featureId, &option, nullptr) == ZORU_SUCCESS &&
         m_pConfigWorker->GetOptionCategoryForOptionID(layout::FeaturePaperSize, option, &category) == ZORU_SUCCESS &&
         papercategory::IsOversize(category);
}

DWORD CZoruDimensionText::PutText(DWORD featureId, DWORD optionId, const std::u16string& text) {
  constexpr WCHAR kMethod[] = u"CZoruDimensionText::PutText";
  LocalRecord<_ZORU_OPTION> record = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetOptionInfo(featureId, optionId, record.get()));
  // The stored record's custom data stays the stored record's.
  record->pCustomData = nullptr;
  record->dwFeatureID = featureId;
  // A text that would leave no room for the terminating zero is skipped: the option keeps its old
  // text and the caller goes on.
  if (text.size() >= ZORU_TEXT_CHARS) return ZORU_SUCCESS;
  text.copy(record->wchDisplayName, text.size());
  record->wchDisplayName[text.size()] = u'\0';
  // The local record is given up with this call and must not be used afterwards.
  return m_pConfigWorker->AddOption(static_cast<DWORD>(m_nClassID), featureId, optionId, record.release(), 0);
}

DWORD CZoruDimensionText::PutTexts(const TextBuilder& build) {
  // Tested before the turn, because a quarter turn would make portrait out of an unread 0. The
  // turned value is stored back, so the orientation has to be read anew before each call: with a
  // rotation of 90 degrees a second call would turn landscape back to portrait.
  if (m_nOrientation == 0) return ZORU_FAILURE;
  // The inches text turns the orientation of a page turned by 90 or 270 degrees; the millimetre
  // text takes it as it then is.
  m_nOrientation = TurnedOrientation();
  const std::pair<DWORD, LONG> units[] = {{OptionInches, MicrometresPerInch},
                                          {OptionMillimetres, MicrometresPerMillimetre}};
  for (const auto& [option, perUnit] : units) {
    const std::u16string size = SizeText(m_nWidth, m_nHeight, perUnit, m_nOrientation,
                                         m_labels[option == OptionInches ? UnitInches : UnitMillimetres]);
    // The builder runs once for each unit. The first failure ends the work, so texts stored before
    // it stay while the rest keep their old content.
    for (const auto& [feature, text] : build(size)) {
      if (PutText(feature, option, text) == ZORU_FAILURE) return ZORU_FAILURE;
    }
  }
  return ZORU_SUCCESS;
}

DWORD CZoruDimensionText::ToggleUnit() {
  DWORD unit = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(TextFeature(), &unit, nullptr));
  // 0 means no unit was read, which is a failure; a selection other than the two units is left
  // alone and reported as success.
  if (unit == 0) return ZORU_FAILURE;
  if (unit != OptionInches && unit != OptionMillimetres) return ZORU_SUCCESS;
  const DWORD other = unit == OptionInches ? OptionMillimetres : OptionInches;
  // With inches (1) selected, each own feature gets millimetres (2). The other unit is worked out
  // once before the loop, so all features end on the same one even if they differed.
  for (DWORD feature : UnitFeatures()) {
    const DWORD status = m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &feature, &other,
                                                                   OptionState::Enabled, 0, 0, 1);
    if (status == ZORU_FAILURE) return status;
  }
  return ZORU_SUCCESS;
}

DWORD CZoruDimensionText::ReselectUnit() {
  DWORD unit = 0;
  DWORD status = m_pConfigWorker->GetCurrentSelectedOption(TextFeature(), &unit, nullptr);
  if (unit != OptionInches && unit != OptionMillimetres) return status;
  // Unlike the switch above, this goes on after a failure, and the status returned is that of the
  // last feature.
  for (DWORD feature : UnitFeatures()) {
    status = m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &feature, &unit,
                                                       OptionState::Enabled, 0, 0, 0);
  }
  return status;
}

DWORD CZoruDimensionText::CreateOptionPost() {
  // LabelStrings must stay in the order of the Label enum, as one index serves both. A label
  // without a localized text keeps the English default from the constructor.
  for (int label = 0; label < LabelCount; ++label) {
    const std::u16string text = LocalizedText(*this, LabelStrings[label]);
    if (!text.empty()) m_labels[label] = text;
  }
  // The texts show what can be read; a model without the page's texts is built the same.
  static_cast<void>(Refresh());
  return ZORU_SUCCESS;
}

DWORD CZoruDimensionText::OnNotify(DWORD) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  // The own unit is switched before the twin hears of it, so a failure here leaves the twin
  // unchanged.
  const DWORD toggled = ToggleUnit();
  if (toggled == ZORU_FAILURE) return toggled;
  return TellTwin();
}

DWORD CZoruDimensionText::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  if (escapeId == escape::ESCAPE_SELECT_OPTION)
    return CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out);
  // With a null input this case is passed over, and the escape is refused below unless it is also
  // the refresh escape.
  if (escapeId == escape::ESCAPE_AUTO_ROTATE_STATE && in != nullptr) {
    // Stored before the refresh so that the rebuilt texts can take it into account.
    m_nAutoRotate = static_cast<DWORD>(escape::InOf<escape::ESCAPE_AUTO_ROTATE_STATE>(in)->m_nRotate);
    return Refresh();
  }
  if (escapeId == RefreshEscape()) {
    if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
    // Only a request from the twin's text feature follows a click and switches the unit; other
    // requesters get the texts rebuilt in the present unit.
    if (requestingFeatureId == TwinTextFeature() && ToggleUnit() == ZORU_FAILURE) return ZORU_FAILURE;
    return Refresh();
  }
  ZLogMessage(LogLevel::Error, u"CZoruDimensionText::FeatureEscape", __LINE__,
              u"Escape ID=%d is not supported for source Feature=%d", escapeId, requestingFeatureId);
  return ZORU_FAILURE;
}

DWORD CZoruDimensionText::ConstraintCallBack(DWORD featureId, LPCSTR, LPCSTR, LPCSTR) {
  return featureId == TextFeature() ? Refresh() : ZORU_FAILURE;
}

DWORD CZoruDimensionText::OnSnapshotUpdateFromDevmode(DWORD*) {
  return m_pConfigWorker != nullptr ? Refresh() : ZORU_FAILURE;
}

DWORD CZoruDimensionText::DrawPreview(DWORD featureId, HWND window, LONG_PTR) {
  // The slot belongs to the derived class, which returns null for a feature without a window.
  // Nothing is drawn here; the handle is kept for later invalidation.
  HWND* slot = WindowOf(featureId);
  if (window == nullptr || slot == nullptr) return ZORU_FAILURE;
  *slot = window;
  return ZORU_SUCCESS;
}

DWORD CZoruDimensionText::OnNotifyFeatureChanged(DWORD, DWORD changeBits) {
  // A change not made by the user returns ZORU_FAILURE without touching the windows.
  if (changeBits != layout::ChangedByUser) return ZORU_FAILURE;
  bool invalidated = false;
  for (HWND window : Windows()) {
    // InvalidateRect only marks the window for repainting. One window marked is enough for
    // success; with none stored yet the answer is ZORU_FAILURE.
    if (window != nullptr && InvalidateRect(window, nullptr, TRUE)) invalidated = true;
  }
  return invalidated ? ZORU_SUCCESS : ZORU_FAILURE;
}
