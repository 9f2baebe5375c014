// Copy of a media record.
#include "common/media/MediaInfo.h"

#include "common/diagnostics/QXStr.h"

void CopyMediaInfo(_TMediaInfo* destination, const _TMediaInfo* source) {
  // The source texts are read no further than their fields: a name that fills its field
  // without a terminator is cut to one character less.
  static_cast<void>(
      QXStr::QXWcsNCpy(destination->szMediaName, MEDIA_NAME_CHARS, source->szMediaName, MEDIA_NAME_CHARS));
  destination->lInputSourceOptionId = source->lInputSourceOptionId;
  destination->lWidth = source->lWidth;
  destination->lLength = source->lLength;
  destination->lMediaId = source->lMediaId;
  // As the name above: cut to one character less when it fills its field.
  static_cast<void>(
      QXStr::QXWcsNCpy(destination->szCategory, MEDIA_CATEGORY_CHARS, source->szCategory, MEDIA_CATEGORY_CHARS));
  destination->dwInputKind = source->dwInputKind;
  destination->dwCalibrationState = source->dwCalibrationState;
  destination->dwProtected = source->dwProtected;
  destination->dwLoaded = source->dwLoaded;
  destination->dwAvailable = source->dwAvailable;
  destination->dwInputIndex = source->dwInputIndex;
}
