/*
 * Works out an option's next state and flag from the current ones and the request, touching no
 * stored option.
 */
#include "uiplugin/model/OptionStateRule.h"

#include "uiplugin/model/ZoruModelIds.h"

OptionStateChange ChangeOptionState(DWORD currentState, DWORD constraintFlag, DWORD requestedState, DWORD clearFlag) {
  const bool wasUnavailable = OptionState::IsUnavailable(currentState);
  const bool becomesUnavailable = OptionState::IsUnavailable(requestedState);
  const bool yellow = requestedState == OptionState::Yellow;
  const bool restore = wasUnavailable && !becomesUnavailable && !yellow;
  const bool hiding = !wasUnavailable && becomesUnavailable;

  OptionStateChange change{requestedState, constraintFlag, !(wasUnavailable && yellow)};
  if (yellow) {
    change.constraintFlag = 1;
  } else if (!restore && !hiding) {
    change.constraintFlag = 0;
  }
  // Tests the flag passed in: Disabled with flag 1, asked for Enabled, comes back as Yellow with
  // flag 1.
  bool markBack = restore && constraintFlag == 1;
  // Comes after the flag rules so that it overrides the 1 a yellow request has just set; the state
  // stays Yellow.
  if (clearFlag != 0) {
    markBack = false;
    change.constraintFlag = 0;
  }
  if (markBack) change.state = OptionState::Yellow;
  return change;
}
