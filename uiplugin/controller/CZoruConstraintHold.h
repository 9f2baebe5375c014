// Holds a model's selections to its constraints on the roads that select past them: a PrintTicket's
// features, the keys of a settings block, an application's public devmode fields. Each of these
// selects an option as it finds it, and a later selection can take an option that an earlier one's
// constraint hid or disabled (borderless printing on plain paper, say). A selection of an option
// that a constraint holding now takes away gives way to the option the feature held before the
// road selected, when the constraints allow that one, else to the feature's default; the option is
// then hidden, disabled or taken out of the feature as the constraint does, as the property sheets
// and the tool would have left it.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

class CZoruConstraintManager;
class CZoruSnapShot;

class CZoruConstraintHold {
 public:
  // The current option of each document feature, by feature id.
  using Selections = std::map<DWORD, DWORD>;
  // A selection that gave way: the option the road asked and the one the feature keeps.
  struct GivenWay {
    DWORD featureId;
    DWORD asked;
    DWORD kept;
  };

  CZoruConstraintHold(CZoruSnapShot& snapshot, CZoruConstraintManager& constraints)
      : m_snapshot(snapshot), m_constraints(constraints) {}

  static Selections Current(CZoruSnapShot& snapshot);
  // Puts back every selection a holding constraint takes away (before: the selections the road
  // started from; a feature missing there falls back to its default). The selections that gave
  // way, in the order they did.
  std::vector<GivenWay> Hold(const Selections& before);

 private:
  // The option the feature falls back to; 0 when none is allowed.
  DWORD Fallback(DWORD featureId, const Selections& before, const std::vector<std::pair<DWORD, DWORD>>& takenAway);

  CZoruSnapShot& m_snapshot;
  CZoruConstraintManager& m_constraints;
};
