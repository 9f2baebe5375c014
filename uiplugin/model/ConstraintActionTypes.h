// The action types of the data file's constraints (CONSTRAINT_ACTION.ActionType): the constraint
// engine decides when an action runs, the snapshot carries out its effect on the model.
#pragma once

#include <windows.h>

enum ConstraintActionType : DWORD {
  eActionSelectOption = 1,
  eActionHideOption = 2,
  eActionWindowsDialog = 3,
  eActionContainerPopup = 4,
  eActionYellowOption = 5,
  eActionNoOp6 = 6,
  eActionDeleteOption = 7,
  eActionEnableOption = 8,
  eActionDisableOption = 9,
  eActionEnableControlAndSelect = 10,
  eActionSelectAndDisableControl = 11,
  eActionControlState0 = 12,
  eActionControlState1 = 13,
  eActionNoOp16 = 16,
  eActionFeatureCallback = 17,
  eActionRemoveYellowOption = 18,
  eActionSelectOrKeepCurrent = 19,
  eActionResetUserSelection = 20,
  eActionRestoreUserSelection = 21,
  eActionSelectOverUserSelection = 22,
  eActionSelectDefault = 23,
  eActionNoOp24 = 24,
  eActionRefreshFeature = 25,
  eActionSelectWhileUIOpen = 26,
  eActionYellowOnlyOption = 27,
  eActionRemoveYellowOnlyOption = 28,
  eActionAddPendingFeature = 29,
  eActionRemovePendingFeature = 30,
};
