#include "uiplugin/jobstorage/CStampFeature.h"

#include <winuser.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/GdiObjects.h"
#include "common/strings/WholeCharacters.h"
#include "uiplugin/features/JournalNote.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kStampPictureOption = 1;
constexpr DWORD kStampChangedFromDevmode = 7;
constexpr WCHAR kVerticalFontPrefix = u'@';

// Bitmaps of the resource library by (position - 1) * 4 + (text - 1) * 2 + (orientation - 1).
constexpr DWORD kStampPictures[] = {1835, 1829, 1832, 1826, 1834, 1828, 1831, 1825, 1836, 1830, 1833, 1827};

// The full names of the screen's TrueType fonts but the default font and the vertical fonts.
int CALLBACK CollectStampFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM names) {
  if (font == nullptr || names == 0 || (fontType & TRUETYPE_FONTTYPE) == 0) return 1;
  const auto* described = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
  const WCHAR* fullName = described->elfFullName;
  const std::u16string name(fullName, std::find(fullName, fullName + LF_FULLFACESIZE, u'\0'));
  if (name.empty() || name == CStampFeature::DefaultFont || name.front() == kVerticalFontPrefix) return 1;
  reinterpret_cast<std::set<std::u16string>*>(names)->insert(name);
  return 1;
}

}  // namespace

DWORD CStampFeature::StampPicture(DWORD position, DWORD text, DWORD orientation) {
  if (position < 1 || position > 3 || text < 1 || text > 2 || orientation < 1 || orientation > 2) return 0;
  return kStampPictures[(position - 1) * 4 + (text - 1) * 2 + (orientation - 1)];
}

DWORD CStampFeature::AddFontOption(DWORD optionId, const std::u16string& name) {
  LocalRecord<_ZORU_OPTION> record = AllocateLocalRecord<_ZORU_OPTION>(u"CStampFeature::AddOptionsByFeature", __LINE__);
  record->dwFeatureID = StampFontFeature;
  record->dwOptionState = record->dwBaseState = OptionState::Enabled;
  WholeCharacters::CopyInto(name, record->wchDisplayName, ZORU_TEXT_CHARS);
  WholeCharacters::CopyInto(name, record->wchOptionName, ZORU_TEXT_CHARS);
  return m_pConfigWorker->AddOption(static_cast<DWORD>(m_nClassID), StampFontFeature, optionId, record.release(), 0);
}

DWORD CStampFeature::AddOptionsByFeature(_TPrivateDm*) {
  if (m_pConfigWorker == nullptr || !m_pConfigWorker->IsFeaturePresent(StampFontFeature)) return ZORU_SUCCESS;
  std::set<std::u16string> names;
  {
    ScreenDC screen(GetDC(nullptr));
    LOGFONTW wanted{};
    wanted.lfCharSet = ANSI_CHARSET;
    if (screen) EnumFontFamiliesExW(screen.get(), &wanted, CollectStampFont, reinterpret_cast<LPARAM>(&names), 0);
  }
  // The fonts are numbered in name order, so that a stored choice names the same font at the next
  // opening; each goes to the front, the last name first, and the list reads in name order.
  DWORD optionId = FirstFontOption + static_cast<DWORD>(names.size());
  // A font the snapshot refuses is not offered; the others are.
  for (auto name = names.rbegin(); name != names.rend(); ++name) static_cast<void>(AddFontOption(--optionId, *name));
  return ZORU_SUCCESS;
}

DWORD CStampFeature::OnUserOpen(DEVMODEW*) {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  DWORD overlay = 0;
  DWORD outline = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(StampOverlayFeature, &overlay, nullptr) == ZORU_SUCCESS &&
      m_pConfigWorker->GetCurrentSelectedOption(StampOutlineFeature, &outline, nullptr) == ZORU_SUCCESS &&
      overlay == 1 && outline == 1) {
    // A control's look only: the worker logs a refusal.
    static_cast<void>(
        m_pConfigWorker->SetOptionState(static_cast<DWORD>(m_nClassID), StampFeature, 1, OptionState::Disabled));
  }
  // A font the snapshot refuses is not offered; the page opens the same.
  static_cast<void>(AddFontOption(1, DefaultFont));
  return ZORU_SUCCESS;
}

DWORD CStampFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  switch (escapeId) {
    case escape::ESCAPE_SELECT_OPTION:
      if (m_pConfigWorker != nullptr && in != nullptr && out != nullptr) {
        // A refused selection is logged by the worker and leaves the one before.
        static_cast<void>(m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(
            static_cast<DWORD>(m_nClassID), escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out),
            escape::InOf<escape::ESCAPE_SELECT_OPTION>(in)));
      }
      return ZORU_SUCCESS;
    case escape::ESCAPE_UPDATE_STAMP_PICTURE:
      // The picture only shows the choice.
      static_cast<void>(UpdateStampPicture());
      return ZORU_SUCCESS;
    default:
      return RefuseEscape(u"CStampFeature::FeatureEscape", requestingFeatureId, escapeId);
  }
}

DWORD CStampFeature::OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) {
  const bool follows =
      featureId == OrientationFeature || featureId == StampTextFeature || featureId == StampPositionFeature;
  if (!follows || changeBits != kStampChangedFromDevmode || m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  escape::Notify<escape::ESCAPE_UPDATE_STAMP_PICTURE>(m_pConfigWorker, OrientationFeature, StampPictureFeature, nullptr,
                                                      nullptr);
  // The picture only shows the choice.
  static_cast<void>(UpdateStampPicture());
  return ZORU_SUCCESS;
}

DWORD CStampFeature::UpdateStampPicture() {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD orientation = 0;
  DWORD text = 0;
  DWORD position = 0;
  for (const auto& [featureId, option] :
       {std::pair{OrientationFeature, &orientation}, {StampTextFeature, &text}, {StampPositionFeature, &position}}) {
    if (const DWORD status = m_pConfigWorker->GetCurrentSelectedOption(featureId, option, nullptr);
        status != ZORU_SUCCESS) {
      return status;
    }
  }
  const DWORD bitmap = StampPicture(position, text, orientation);
  if (bitmap == 0) {
    // The picture keeps its bitmap: the table has none for these options.
    ZLogMessage(LogLevel::Warning, u"CStampFeature::UpdateStampPicture", __LINE__,
                u"No stamp picture for position %d, text %d, orientation %d", position, text, orientation);
    return ZORU_FAILURE;
  }
  _ZORU_OPTION picture{};
  DWORD status = m_pConfigWorker->GetOptionInfo(StampPictureFeature, kStampPictureOption, &picture);
  if (status != ZORU_SUCCESS) return status;
  picture.dwBitmapID = bitmap;
  status = m_pConfigWorker->SetOptionInfo(static_cast<DWORD>(m_nClassID), StampPictureFeature, kStampPictureOption,
                                          &picture);
  if (status != ZORU_SUCCESS) return status;
  NoteOptionsChanged(*m_pConfigWorker, StampPictureFeature);
  return ZORU_SUCCESS;
}
