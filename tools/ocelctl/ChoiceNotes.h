// What the listing of "options" and "options --set" say about a choice beside its name: what a
// feature or option does when that is not plain from its name, the switch a choice waits for
// before it counts, and the features that follow another and are not chosen apart.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class ChoiceNotes {
 public:
  // The option of another feature that makes a feature's choice count.
  struct Switch {
    DWORD feature;
    DWORD option;
  };

  // What the option does (option 0: the feature) in the UI language, naming another feature by the
  // name nameOf gives it; empty when its name says it.
  static std::string What(DWORD featureId, DWORD optionId, const std::function<std::string(DWORD)>& nameOf);
  // The switches the feature's choice waits for, all of which make it count; none when it counts as
  // chosen.
  static std::vector<Switch> SwitchesOf(DWORD featureId);
  // The feature this one follows, which the user chooses instead; 0 when it is chosen itself.
  static DWORD Follows(DWORD featureId);
  // Whether the feature is a text the user clicks to show it in the other unit: its other option
  // is chosen by that click, which flips the selection the feature has.
  static bool IsUnitToggle(DWORD featureId);
};
