#include "uiplugin/controller/CZoruConstraintHold.h"

#include <algorithm>
#include <utility>

#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// A selection that gives way may fire constraints that take another option away: a few rounds
// settle the sample's chains, and the bound ends any loop a data file could make.
constexpr int kMostRounds = 4;

}  // namespace

CZoruConstraintHold::Selections CZoruConstraintHold::Current(CZoruSnapShot& snapshot) {
  Selections selections;
  for (DWORD featureId = TARNU_FEATURE_FIRST_DOCUMENT; featureId <= TARNU_FEATURE_LAST_DOCUMENT; ++featureId) {
    DWORD option = 0;
    DWORD userValue = 0;
    if (snapshot.IsFeaturePresent(featureId) &&
        snapshot.GetCurrentSelectedOption(featureId, &option, &userValue) == ZORU_SUCCESS) {
      selections[featureId] = option;
    }
  }
  return selections;
}

DWORD CZoruConstraintHold::Fallback(DWORD featureId, const Selections& before,
                                    const std::vector<std::pair<DWORD, DWORD>>& takenAway) {
  const auto allowed = [&](DWORD option) {
    return option != 0 &&
           std::find(takenAway.begin(), takenAway.end(), std::pair{featureId, option}) == takenAway.end();
  };
  const auto held = before.find(featureId);
  if (held != before.end() && allowed(held->second)) return held->second;
  DWORD fallback = 0;
  if (m_snapshot.GetDefaultOption(featureId, &fallback) == ZORU_SUCCESS && allowed(fallback)) return fallback;
  return 0;
}

std::vector<CZoruConstraintHold::GivenWay> CZoruConstraintHold::Hold(const Selections& before) {
  std::vector<GivenWay> givenWay;
  for (int round = 0; round < kMostRounds; ++round) {
    const std::vector<CZoruConstraintManager::TakenAway> takenAway = m_constraints.OptionsTakenAway();
    std::vector<std::pair<DWORD, DWORD>> options;
    for (const auto& entry : takenAway) options.emplace_back(entry.featureId, entry.optionId);
    bool changed = false;
    for (const auto& entry : takenAway) {
      DWORD featureId = entry.featureId;
      DWORD current = 0;
      DWORD userValue = 0;
      if (m_snapshot.GetCurrentSelectedOption(featureId, &current, &userValue) != ZORU_SUCCESS ||
          current != entry.optionId) {
        continue;
      }
      DWORD kept = Fallback(featureId, before, options);
      if (kept == 0) continue;
      // The selection runs the feature's own constraints, which settle what follows from it.
      if (m_snapshot.SetCurrentSelectedOption(&featureId, &kept, OptionState::Enabled, 0, 0, 1, 1) != ZORU_SUCCESS) {
        continue;
      }
      givenWay.push_back({featureId, entry.optionId, kept});
      changed = true;
    }
    if (!changed) break;
  }
  // The options given way are taken away again as the constraints take them (hidden, disabled or
  // out of the feature): their selection wrote its own state over the mark. The others keep theirs
  // (a mark made afresh would run the constraints again).
  for (auto entry : m_constraints.OptionsTakenAway()) {
    const bool moved = std::any_of(givenWay.begin(), givenWay.end(), [&](const GivenWay& given) {
      return given.featureId == entry.featureId && given.asked == entry.optionId;
    });
    constexpr DWORD kNotForced = 0;
    if (moved) {
      static_cast<void>(
          m_snapshot.ExecuteConstraintOnFeature(&entry.featureId, &entry.optionId, &entry.action, &kNotForced));
    }
  }
  return givenWay;
}
