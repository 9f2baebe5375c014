// Status codes and ids with a fixed meaning to the feature model.
#pragma once

#include <windows.h>

#include "common/featureids/ExtraFeatureIds.h"

// A list or map of the snapshot has no entry for the feature id.
constexpr DWORD ZORU_ENTRY_NOT_FOUND = 0x20000021;

// Feature ids.
constexpr DWORD TARNU_FEATURE_FIRST_DOCUMENT = 4113;
constexpr DWORD TARNU_FEATURE_LAST_DOCUMENT = 4372;
// The last document feature that a devmode's private keys, a checkpoint and a QuickSet keep.
constexpr DWORD TARNU_FEATURE_LAST_KEPT = kFeatureStampPreview;
constexpr DWORD TARNU_FEATURE_PAPERSIZE = kFeaturePaperSize;
constexpr DWORD TARNU_FEATURE_PRINTQUALITY = kFeaturePrintQuality;
constexpr DWORD TARNU_FEATURE_MEDIATYPE = kFeatureMediaType;
constexpr DWORD TARNU_FEATURE_PAPER_SOURCE = kFeaturePaperSource;
constexpr DWORD TARNU_FEATURE_ORIENTATION = kFeatureOrientation;
constexpr DWORD TARNU_FEATURE_COLOR_RENDERING = kFeatureRenderingIntent;
constexpr DWORD TARNU_FEATURE_MEDIA_GROUP = kFeatureMediaGroup;
constexpr DWORD TARNU_FEATURE_UPDATE_NOW = kFeatureCheckPrinterModel;
constexpr DWORD TARNU_DOCPROPERTY_SHEET = 4297;
constexpr DWORD TARNU_FEATURE_QUICKSET = kFeatureQuickSets;
constexpr DWORD TARNU_FEATURE_FIRST_STRING = 5940;
constexpr DWORD TARNU_FEATURE_LAST_STRING = 5950;
constexpr DWORD TARNU_FEATURE_PENDING_CHANGES = 6079;

// Option ids of the list entries that stand for no real paper or medium.
constexpr DWORD TARNU_PAPERSIZE_SUPPORT_OPTION = 99999;
constexpr DWORD TARNU_MEDIATYPE_SUPPORT_OPTION = 254;

// Option states the system sets.
namespace OptionState {
constexpr DWORD Enabled = 2;
constexpr DWORD Hidden = 3;
constexpr DWORD Yellow = 4;
constexpr DWORD Disabled = 5;
constexpr DWORD SelectedKind6 = 6;
constexpr DWORD YellowIconOnly = 8;
inline bool IsUnavailable(DWORD state) { return state == Hidden || state == Disabled; }
}  // namespace OptionState

// Display states of a feature's controls: the model sets them, the presentation's widgets show
// them.
namespace ControlState {
constexpr DWORD Invisible = 0;
constexpr DWORD InvisibleToo = 1;  // hides the control as 0 does
constexpr DWORD ShownDisabled = 2;
constexpr DWORD ShownEnabled = 3;
constexpr DWORD ShownFocused = 4;  // buttons and texts: enabled and given the keyboard focus
inline bool IsInvisible(DWORD state) { return state == Invisible || state == InvisibleToo; }
}  // namespace ControlState

inline bool IsDocumentFeature(DWORD featureId) {
  return featureId >= TARNU_FEATURE_FIRST_DOCUMENT && featureId <= TARNU_FEATURE_LAST_DOCUMENT;
}
