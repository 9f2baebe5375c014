// The fault switchboard and the open counts: process-wide, shared by every library of the stand-in.
#include "standin/Faults.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace standin {
namespace faults {

std::atomic<int> g_armedKind{-1};

namespace {
std::atomic<uint64_t> g_nth{0};
std::atomic<uint64_t> g_seen{0};
std::atomic<bool> g_fired{false};
// The stack of the call the fault failed, kept for FiredCallSite.
constexpr int kSiteFrames = 24;
void* g_siteFrames[kSiteFrames];
int g_siteFrameCount = 0;
std::atomic<int64_t> g_open[kOpenKindCount];
thread_local int t_held = 0;

// With OCEL_FAULT_TRACE set, the stack of the call a fault fails goes to the error stream, so that a
// sweep's finding can be traced to the code that took the failure badly.
void TraceFiredCall() {
  static const bool wanted = std::getenv("OCEL_FAULT_TRACE") != nullptr;
  if (!wanted) return;
  void* frames[64];
  const int count = backtrace(frames, 64);
  static const char kHeading[] = "fault fired here:\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kHeading, sizeof kHeading - 1);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
}
// A forked child is a process of its own (a driver package tried out apart): the fault armed for
// the parent's road is not the child's to meet. A sweep's own child arms its fault after the fork.
const bool g_childrenStartDisarmed = [] {
  pthread_atfork(nullptr, nullptr, [] { g_armedKind = -1; });
  return true;
}();
}  // namespace

bool CountCall(FaultKind kind) {
  if (g_armedKind.load() != static_cast<int>(kind) || t_held > 0) return false;
  if (g_seen.fetch_add(1) + 1 != g_nth.load()) return false;
  g_fired = true;
  g_siteFrameCount = backtrace(g_siteFrames, kSiteFrames);
  TraceFiredCall();
  return true;
}

void Count(OpenKind kind, int64_t delta) { g_open[static_cast<int>(kind)].fetch_add(delta, std::memory_order_relaxed); }

}  // namespace faults

const char* FaultKindName(FaultKind kind) {
  static const char* const kNames[kFaultKindCount] = {"allocation", "WritePrinter", "file write", "registry write",
                                                      "data step"};
  return kNames[static_cast<int>(kind)];
}

void ArmFault(FaultKind kind, uint64_t nth) {
  faults::g_armedKind = -1;
  faults::g_seen = 0;
  faults::g_fired = false;
  faults::g_nth = nth;
  faults::g_armedKind = static_cast<int>(kind);
}

void DisarmFault() { faults::g_armedKind = -1; }

FaultsHeld::FaultsHeld() { ++faults::t_held; }
FaultsHeld::~FaultsHeld() { --faults::t_held; }

uint64_t FaultCallsSeen() { return faults::g_seen.load(); }

bool FaultFired() { return faults::g_fired.load(); }

std::string FiredCallSite() {
  if (!faults::g_fired.load()) return {};
  std::string site;
  // The first frames are the switchboard's own.
  for (int frame = 2; frame < faults::g_siteFrameCount; ++frame) {
    Dl_info info{};
    if (dladdr(faults::g_siteFrames[frame], &info) == 0 || info.dli_fname == nullptr) continue;
    const std::string module = info.dli_fname;
    char offset[32];
    std::snprintf(
        offset, sizeof offset, "+0x%zx",
        static_cast<size_t>(static_cast<char*>(faults::g_siteFrames[frame]) - static_cast<char*>(info.dli_fbase)));
    if (!site.empty()) site += " < ";
    site += module.substr(module.find_last_of('/') + 1) + offset;
  }
  return site;
}

bool OpenCounts::operator==(const OpenCounts& other) const {
  return std::equal(std::begin(open), std::end(open), std::begin(other.open));
}

std::string OpenCounts::DifferenceFrom(const OpenCounts& earlier) const {
  static const char* const kNames[kOpenKindCount] = {"local blocks",   "task blocks",   "counted strings",
                                                     "kernel handles", "registry keys", "printer handles"};
  std::string text;
  for (int kind = 0; kind < kOpenKindCount; ++kind) {
    const int64_t delta = open[kind] - earlier.open[kind];
    if (delta == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::string(kNames[kind]) + (delta > 0 ? " +" : " ") + std::to_string(delta);
  }
  return text;
}

OpenCounts CountOpen() {
  OpenCounts counts;
  for (int kind = 0; kind < kOpenKindCount; ++kind) counts.open[kind] = faults::g_open[kind].load();
  return counts;
}

}  // namespace standin
