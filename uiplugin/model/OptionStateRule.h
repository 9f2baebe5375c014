// The rule of an option's state change. A yellow marking (the option conflicts with other
// settings) is kept in the option's constraint flag: an option that is hidden or disabled is not
// marked yellow but keeps the marking in its flag, and is marked yellow again when it becomes
// available; hiding or disabling an option keeps its flag. A request to clear the flag drops the
// marking.
#pragma once

#include <windows.h>

struct OptionStateChange {
  // The state the rule gives the option (also when it is not stored).
  DWORD state;
  DWORD constraintFlag;
  // False when a yellow marking of an unavailable option only reaches the flag.
  bool stored;
};

OptionStateChange ChangeOptionState(DWORD currentState, DWORD constraintFlag, DWORD requestedState, DWORD clearFlag);
