// The configuration controller as the constraint engine sees it: its current snapshot, the
// feature objects, its two pop-ups and the flags that gate actions and pop-ups.
#pragma once

#include <windows.h>

#include "uiplugin/model/IZoruFeature.h"

class CZoruSnapShot;
class IZoruFeature;

class IZoruConstraintHost {
 public:
  virtual ~IZoruConstraintHost() = default;

  // The snapshot of the current session; null between sessions. Constraints ask for it on every
  // use, so a snapshot deleted at the end of a session is never reached through them.
  virtual CZoruSnapShot* ConstraintSnapShot() = 0;
  // The object that serves the feature (snapshot presence, class id, object); null when none does.
  virtual IZoruFeature* ConstraintFeatureObject(DWORD featureId) = 0;
  [[nodiscard]] virtual DWORD WindowsDialogPopups(DWORD captionStringId, DWORD textStringId) = 0;
  // A constraint's container pop-up, with the settings (feature, current option) whose combination
  // opened it: the conflict window names them beside its question.
  [[nodiscard]] virtual DWORD ShowConstraintPopup(DWORD dialogId, LPCWSTR containerName,
                                                  const ZoruConflictList& choices) = 0;
  // Set by the plug-in's devmode import, cleared when the document sheets are built: actions whose
  // third text is "1" run only while it is set.
  virtual bool ConstraintGateOpen() const = 0;
  // Container pop-ups of the constraints are shown only while this is set.
  virtual bool PopupsAllowed() const = 0;
};
