// What keeps an option of the printer's model from being chosen, in the words "ocelctl options"
// uses: the settings whose constraints take the option away (a medium, say), the paper twins only
// an application asks for, the port the printer prints to, or what a feature is shown for (a kind
// of port, printers with fonts of their own).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tools/ocelctl/PreferencesModel.h"

class ChoiceBlocker {
 public:
  ChoiceBlocker(PreferencesModel& model, const std::vector<PreferencesModel::FeatureEntry>& features, HANDLE printer)
      : m_model(model), m_features(features), m_printer(printer) {}

  // "it is not available with Media type: Plain Paper", "... on the port FILE:", "it is for
  // applications ...", or "... with the other settings" when nothing in particular can be named.
  std::string Reason(DWORD featureId, DWORD optionId);

 private:
  // The settings the constraints that hide or disable the option hold now ("Media type: Plain
  // Paper"); empty when no such constraint holds.
  std::vector<std::string> ConstraintSettings(DWORD featureId, DWORD optionId);
  // The settings the holding constraints of the actions of those types on the option name.
  std::vector<std::string> SettingsOfActions(DWORD featureId, DWORD optionId, const std::vector<int>& actionTypes);
  // Whether the current selection meets every precondition of the constraint; the features it
  // names are added to the settings.
  bool Holds(int constraintId, std::vector<std::string>& settings);
  // The printer's port when it is a file ("FILE:" or a path); empty otherwise.
  std::u16string FilePort() const;

  PreferencesModel& m_model;
  const std::vector<PreferencesModel::FeatureEntry>& m_features;
  HANDLE m_printer;
};
