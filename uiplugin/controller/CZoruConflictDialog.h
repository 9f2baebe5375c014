// The content of the conflict dialog, held by the pseudo-features 6530-6552 of a snapshot: two
// headings, then one line of three pseudo-features (feature name, ":", option name) per
// conflicting setting, room for six. The dialog itself is a container pop-up of the controller.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/IZoruSnapShot.h"

class CZoruConflictDialog {
 public:
  // The pseudo-feature that holds the dialog's answer; option 2 undoes the change.
  static constexpr DWORD AnswerFeature = kFeatureUndo;
  static constexpr DWORD KeepAnswer = 1;
  static constexpr DWORD UndoAnswer = 2;

  explicit CZoruConflictDialog(IZoruSnapShot& snapshot) : m_snapshot(snapshot) {}

  // Empties the dialog's pseudo-features and fills them for the conflicts.
  void Fill(const ZoruConflictList& conflicts);

 private:
  void AddText(DWORD pseudoFeature, LPCWSTR text);

  IZoruSnapShot& m_snapshot;
};
