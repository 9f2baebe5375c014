// Why the driver did not take a PrintTicket's choice that its model has, in the words "ocelctl
// options" refuses the same choice with: the settings whose constraints take the option away (a
// medium), the port the printer prints to, or what keeps the feature from being chosen.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/ocelctl/PreferencesModel.h"

class TicketChoiceReason {
 public:
  // The model holds the settings the ticket gave.
  explicit TicketChoiceReason(PreferencesModel& model) : m_model(model), m_features(model.Features()) {}

  // Why the ticket's feature and option (local names, as the ticket's namespaces leave them) are not
  // the model's current ones; empty when the model has no such option or holds it.
  std::string Of(const std::u16string& feature, const std::u16string& option);
  // Why the private property PrintingOrientationOption's value is not the one read back; empty when
  // nothing in particular can be named.
  std::string OfPrintingOrientation(LONG value);

 private:
  // The model's feature and option a ticket's names stand for; nullopt when it has none.
  std::optional<std::pair<DWORD, DWORD>> OptionOf(const std::u16string& feature, const std::u16string& option);
  // The reason the option is not current; empty when it is.
  std::string NotCurrentBecause(DWORD featureId, DWORD optionId);

  PreferencesModel& m_model;
  const std::vector<PreferencesModel::FeatureEntry> m_features;
};
