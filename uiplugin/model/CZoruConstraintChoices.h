// What the constraints chose: each change of a feature's current option that a constraint's action
// made, in order, with the feature whose change ran the constraint and the settings its
// preconditions held then. Whoever tells why a setting changed reads it here: the cause is the one
// that acted, not one found again afterwards among the constraints that might have.
#pragma once

#include <windows.h>

#include <deque>
#include <utility>
#include <vector>

class CZoruConstraintChoices {
 public:
  struct Choice {
    DWORD featureId;
    DWORD optionId;                               // the option the action left current
    DWORD previousOptionId;                       // the one it replaced
    DWORD sourceFeatureId;                        // the feature whose change ran the constraint
    std::vector<std::pair<DWORD, DWORD>> heldBy;  // (feature, option) of each precondition, as it held
    size_t sequence;                              // the choice's place among all recorded
  };

  // The most choices kept: the oldest give way, a record of the latest changes being what is asked.
  static constexpr size_t MostKept = 1024;

  void Record(DWORD featureId, DWORD optionId, DWORD previousOptionId, DWORD sourceFeatureId,
              std::vector<std::pair<DWORD, DWORD>> heldBy);
  // The place the next choice takes: a mark from which to read the choices made after it.
  size_t Mark() const { return m_recorded; }
  // The latest choice of the feature made at or after the mark; null when there is none.
  const Choice* LatestOf(DWORD featureId, size_t mark) const;

 private:
  std::deque<Choice> m_choices;
  size_t m_recorded = 0;
};
