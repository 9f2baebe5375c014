// A road run under every fault of a kind, as the stand-in's switchboard injects them: the nth call
// of the kind fails, for n from 1 until a run meets no fault. Each run must report the failure it
// met (or absorb it and end as a run without faults ends), give back every handle and block it
// took, and leave what it writes whole: as it was before the road, or as a run without faults
// leaves it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "standin/Faults.h"

namespace standin::testing {

struct FaultRoad {
  // Puts back the state the road starts from; runs with no fault armed.
  std::function<void()> reset;
  // The road itself: true when it reported success; else why it failed, in problem.
  std::function<bool(std::string& problem)> run;
  // What the road writes (stored settings, output files, jobs), as comparable text.
  std::function<std::string()> state;
};

struct FaultFinding {
  FaultKind kind;
  uint64_t nth;
  std::string what;
};

struct FaultSweepResult {
  uint64_t faultsRun = 0;    // runs in which the armed fault fired
  uint64_t callsOfKind = 0;  // calls of the kind a run without faults makes
  uint64_t step = 1;         // every step-th call of them was failed
  std::vector<FaultFinding> findings;
  std::string Describe() const;
};

// Sweeps one kind over the road: every call of the kind it makes, or, when it makes more than the
// budget of faults (0: none), every step-th of them so that about the budget are run. A first run warms the
// process's caches, a second without faults gives the state after and the calls to sweep. Every
// later run happens in a child process of this warm one, so a crash is a finding like another, and
// so is an exception of no standard type that leaves the road (a library's own, never converted).
// The calls in also are failed too, sampled or not (the calls a road is known to break at).
// A sweep can be shared between processes: shard i of n runs every n-th of the calls to fail,
// starting with the i-th (0 of 1: all of them), of the calls from first to last.
struct FaultShard {
  uint64_t index = 0;
  uint64_t count = 1;
  uint64_t first = 1;
  uint64_t last = UINT64_MAX;
};
FaultSweepResult SweepFaults(const FaultRoad& road, FaultKind kind, uint64_t budget = 0,
                             const std::vector<uint64_t>& also = {}, FaultShard shard = {});

}  // namespace standin::testing
