/*
 * Runs the option state rule over a table of single transitions, each row giving the inputs and
 * the expected state, flag and stored mark. The rows are independent: no result feeds the next
 * one.
 */
#include "uiplugin/model/OptionStateRule.h"

#include <gtest/gtest.h>

#include "uiplugin/model/ZoruModelIds.h"

namespace {

using namespace OptionState;

TEST(OptionStateRuleTest, AYellowMarkingWaitsInTheFlagWhileTheOptionIsUnavailable) {
  struct Step {
    const char* name;
    DWORD current;
    DWORD flag;
    DWORD requested;
    DWORD clearFlag;
    OptionStateChange expected;
  };
  // A yellow request on a hidden or disabled option expects stored to be false, with or without a
  // clear request; each row with a clear request expects flag 0.
  const Step steps[] = {
      {"marked yellow", Enabled, 0, Yellow, 0, {Yellow, 1, true}},
      {"marked while hidden", Hidden, 0, Yellow, 0, {Yellow, 1, false}},
      {"marked while disabled", Disabled, 1, Yellow, 0, {Yellow, 1, false}},
      {"available again, marked", Disabled, 1, Enabled, 0, {Yellow, 1, true}},
      {"available again, unmarked", Hidden, 0, Enabled, 0, {Enabled, 0, true}},
      {"hiding keeps the flag", Yellow, 1, Hidden, 0, {Hidden, 1, true}},
      {"enabling drops the flag", Yellow, 1, Enabled, 0, {Enabled, 0, true}},
      {"unavailable to unavailable drops the flag", Hidden, 1, Disabled, 0, {Disabled, 0, true}},
      {"cleared before coming back", Disabled, 1, Enabled, 1, {Enabled, 0, true}},
      {"cleared yellow", Enabled, 0, Yellow, 1, {Yellow, 0, true}},
      {"cleared while hidden", Hidden, 1, Yellow, 1, {Yellow, 0, false}},
  };
  for (const Step& step : steps) {
    const OptionStateChange change = ChangeOptionState(step.current, step.flag, step.requested, step.clearFlag);
    // The rows share these checks, so the name tells which one failed; EXPECT lets the rows after
    // it still run.
    EXPECT_EQ(change.state, step.expected.state) << step.name;
    EXPECT_EQ(change.constraintFlag, step.expected.constraintFlag) << step.name;
    EXPECT_EQ(change.stored, step.expected.stored) << step.name;
  }
}

}  // namespace
