#include "FaultSweep.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "standin/Process.h"

// Present when the program is built with the address sanitizer.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace standin::testing {
namespace {

struct Outcome {
  bool succeeded = false;
  bool fired = false;
  uint64_t calls = 0;
  std::string problem;
  std::string state;
  std::string leaked;    // what the run took and did not give back
  std::string site;      // where the failed call was made
  bool escaped = false;  // an exception of a library's own kind left the road
};

// One run of the road from its start with the nth call of the kind failing; an nth beyond the
// road's calls counts them without failing any, and 0 stops at the start, not running the road.
Outcome RunHere(const FaultRoad& road, FaultKind kind, uint64_t nth) {
  road.reset();
  ReleaseIdleModules();
  Outcome outcome;
  const OpenCounts before = CountOpen();
  ArmFault(kind, nth);
  try {
    outcome.succeeded = nth == 0 || road.run(outcome.problem);
  } catch (const std::exception& error) {
    // Out of memory may end the tool: the failure is reported, as the program's end.
    outcome.problem = std::string("an exception escaped the road: ") + error.what();
    outcome.succeeded = false;
  } catch (...) {
    // A library's own exception must be converted at its entry. Caught here also because, left
    // to the test framework, the child would go on running the tests.
    outcome.problem = "an exception of no standard type escaped the road";
    outcome.escaped = true;
  }
  outcome.fired = FaultFired();
  outcome.calls = FaultCallsSeen();
  DisarmFault();
  outcome.site = FiredCallSite();
  // The driver modules the road loaded go as they went before the spooler kept them: what they
  // hold is counted, and the next run sets them up under its fault again.
  ReleaseIdleModules();
  outcome.leaked = CountOpen().DifferenceFrom(before);
  outcome.state = road.state();
  return outcome;
}

void Put(std::string& bytes, const std::string& text) {
  const uint64_t size = text.size();
  bytes.append(reinterpret_cast<const char*>(&size), sizeof(size)).append(text);
}

bool Take(const std::string& bytes, size_t& at, std::string& text) {
  uint64_t size = 0;
  if (bytes.size() - at < sizeof(size)) return false;
  std::memcpy(&size, bytes.data() + at, sizeof(size));
  at += sizeof(size);
  if (bytes.size() - at < size) return false;
  text.assign(bytes, at, size);
  at += size;
  return true;
}

// The run in a child process, so that a crash is a finding of its own and each run starts from
// the same process state (the disk the road writes is put back by its reset).
Outcome RunOnce(const FaultRoad& road, FaultKind kind, uint64_t nth) {
  int channel[2];
  if (pipe(channel) != 0) return RunHere(road, kind, nth);
  std::fflush(nullptr);
  // The sanitizer's allocator keeps the memory freed by earlier runs. Handed back before the fork,
  // the child's allocations take fresh pages instead of copying the parent's at their first write
  // (each copy a page fault and a flush of the address cache): a fifth of a run's time.
  if (__sanitizer_purge_allocator != nullptr) {
    __sanitizer_purge_allocator();
  } else {
    malloc_trim(0);
  }
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const Outcome outcome = RunHere(road, kind, nth);
    std::string bytes;
    Put(bytes,
        std::string(1, outcome.succeeded ? '1' : '0') + (outcome.fired ? '1' : '0') + (outcome.escaped ? '1' : '0'));
    Put(bytes, std::to_string(outcome.calls));
    for (const std::string* text : {&outcome.problem, &outcome.state, &outcome.leaked, &outcome.site}) {
      Put(bytes, *text);
    }
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t written = write(channel[1], bytes.data() + done, bytes.size() - done);
      if (written <= 0) break;
      done += static_cast<size_t>(written);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string bytes;
  char buffer[65536];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof(buffer))) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome;
  size_t at = 0;
  std::string flags, calls;
  if (!Take(bytes, at, flags) || flags.size() != 3 || !Take(bytes, at, calls) || !Take(bytes, at, outcome.problem) ||
      !Take(bytes, at, outcome.state) || !Take(bytes, at, outcome.leaked) || !Take(bytes, at, outcome.site)) {
    outcome.fired = true;
    outcome.problem = WIFSIGNALED(status) ? "crashed with signal " + std::to_string(WTERMSIG(status))
                                          : "ended with status " + std::to_string(WEXITSTATUS(status));
    outcome.state = "<crashed>";
    return outcome;
  }
  outcome.succeeded = flags[0] == '1';
  outcome.fired = flags[1] == '1';
  outcome.escaped = flags[2] == '1';
  outcome.calls = std::stoull(calls);
  return outcome;
}

// Where two states part: the byte and a little of each from there, to tell a finding's cause.
std::string FirstDifference(const std::string& got, const std::string& expected) {
  const size_t at = static_cast<size_t>(
      std::mismatch(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(std::min(got.size(), expected.size())),
                    expected.begin())
          .first -
      got.begin());
  const size_t from = at > 40 ? at - 40 : 0;
  return "from byte " + std::to_string(at) + ": [" + got.substr(from, 120) + "] where a run without faults has [" +
         expected.substr(from, 120) + "]";
}

}  // namespace

std::string FaultSweepResult::Describe() const {
  std::string text;
  for (const FaultFinding& finding : findings) {
    text += std::string(FaultKindName(finding.kind)) + " #" + std::to_string(finding.nth) + ": " + finding.what + "\n";
  }
  return text;
}

FaultSweepResult SweepFaults(const FaultRoad& road, FaultKind kind, uint64_t budget, const std::vector<uint64_t>& also,
                             FaultShard shard) {
  FaultSweepResult result;
  RunHere(road, kind, UINT64_MAX);
  // The state before is read as the runs read theirs, in a child: the warm process's own view of
  // what the road wrote can outlive the reset.
  const std::string before = RunOnce(road, kind, 0).state;
  const Outcome clean = RunOnce(road, kind, UINT64_MAX);
  result.callsOfKind = clean.calls;
  if (!clean.succeeded || !clean.leaked.empty()) {
    result.findings.push_back({kind, 0, "without a fault: " + clean.problem + clean.leaked});
    return result;
  }
  // More calls than the budget: every step-th of them, spread over the whole road.
  const uint64_t step = budget == 0 || clean.calls <= budget ? 1 : (clean.calls + budget - 1) / budget;
  result.step = step;
  // The sampled calls and the ones asked for, then one past the last, which must meet no fault.
  std::vector<uint64_t> calls;
  for (uint64_t nth = 1; nth <= clean.calls; nth += step) calls.push_back(nth);
  for (const uint64_t nth : also) {
    if (nth >= 1 && nth <= clean.calls) calls.push_back(nth);
  }
  std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  calls.erase(std::remove_if(calls.begin(), calls.end(),
                             [&shard](uint64_t nth) { return nth < shard.first || nth > shard.last; }),
              calls.end());
  if (shard.count > 1) {
    std::vector<uint64_t> own;
    for (size_t at = shard.index; at < calls.size(); at += shard.count) own.push_back(calls[at]);
    calls = std::move(own);
  }
  calls.push_back(clean.calls + 1);
  // A long sweep (every call failed) tells its findings as it meets them and how far it came, so
  // that a run stopped early still says what it covered.
  static const bool progress = std::getenv("OCEL_FAULT_PROGRESS") != nullptr;
  size_t told = result.findings.size();
  for (const uint64_t nth : calls) {
    if (progress) {
      for (; told < result.findings.size(); ++told) {
        const FaultFinding& finding = result.findings[told];
        // A state's bytes are shown as text: a zero byte would end the line early.
        std::string what = finding.what;
        std::replace_if(
            what.begin(), what.end(), [](char c) { return c == '\0' || c == '\n'; }, '.');
        std::fprintf(stderr, "finding: %s #%llu: %s\n", FaultKindName(finding.kind),
                     static_cast<unsigned long long>(finding.nth), what.c_str());
      }
      if (result.faultsRun % 1000 == 0) {
        std::fprintf(stderr, "progress: %llu of %zu runs, at call %llu\n",
                     static_cast<unsigned long long>(result.faultsRun), calls.size(),
                     static_cast<unsigned long long>(nth));
      }
    }
    const Outcome outcome = RunOnce(road, kind, nth);
    if (!outcome.fired) {
      if (!outcome.succeeded || outcome.state != clean.state) {
        result.findings.push_back({kind, nth,
                                   "a run past the last call differs from a run without faults, " +
                                       FirstDifference(outcome.state, clean.state)});
      }
      break;
    }
    ++result.faultsRun;
    // A long sweep's numbering can drift from a run of the one call alone (what earlier runs leave
    // changes what later ones allocate): each finding says where its call was made.
    auto find = [&](const std::string& what) {
      result.findings.push_back({kind, nth, what + (outcome.site.empty() ? "" : " [failed at " + outcome.site + "]")});
    };
    if (outcome.state == "<crashed>" || outcome.escaped) {
      find(outcome.problem);
    } else if (outcome.succeeded && outcome.state != clean.state) {
      find("reported success but wrote other than a run without faults, " +
           FirstDifference(outcome.state, clean.state));
    } else if (!outcome.succeeded && outcome.state != before && outcome.state != clean.state) {
      find("failed (" + outcome.problem + ") and left its work half-written: [" + outcome.state.substr(0, 200) +
           "] is neither [" + before.substr(0, 200) + "] nor [" + clean.state.substr(0, 200) + "]");
    }
    if (!outcome.leaked.empty()) find("left open " + outcome.leaked);
  }
  return result;
}

}  // namespace standin::testing
