// The stamp (class 4287): whether and what to stamp (4361, 4362), its position (4363), the font
// list 4369 (the screen's TrueType fonts, "Courier New" first) and the position picture 4371, which
// follows the position, the stamp text choice and the orientation.
#pragma once

#include <windows.h>
#include <wingdi_font.h>

#include "common/featureids/ExtraFeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CStampFeature : public CZoruFeature {
 public:
  static constexpr DWORD StampFeature = kFeatureStamp;
  static constexpr DWORD StampTextFeature = kFeatureStampText;
  static constexpr DWORD StampPositionFeature = kFeatureStampPosition;
  static constexpr DWORD StampOverlayFeature = 4367;
  static constexpr DWORD StampFontFeature = kFeatureStampFont;
  static constexpr DWORD StampOutlineFeature = 4370;
  static constexpr DWORD StampPictureFeature = kFeatureStampPreview;
  static constexpr DWORD OrientationFeature = kFeatureOrientation;
  static constexpr WCHAR DefaultFont[] = u"Courier New";
  // The first option id of the enumerated fonts; option 1 is the default font.
  static constexpr DWORD FirstFontOption = 2;

  [[nodiscard]] DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) override;
  // Sets the defaults: the stamp option that needs neither overlay nor outline disabled when both
  // are off, and the default font as option 1 of the font list.
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;

  // The bitmap of the picture for the options of the position, the stamp text and the orientation;
  // 0 for options outside the table (position 1 to 3, text and orientation 1 to 2).
  static DWORD StampPicture(DWORD position, DWORD text, DWORD orientation);
  // Points the picture at the bitmap of the current options and names it in the change journal.
  [[nodiscard]] DWORD UpdateStampPicture();

 private:
  // Adds a font option at the front of the font list on behalf of the class.
  [[nodiscard]] DWORD AddFontOption(DWORD optionId, const std::u16string& name);
};
