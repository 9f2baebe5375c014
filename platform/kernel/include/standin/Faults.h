// Test control of the stand-in: fails the Nth call of one kind, and counts what is open (handles of
// each kind, blocks of each allocator), so that a test can run a road under every failure it can
// meet and see that the road reported it and let go of all it took. Not a platform API.
// Unarmed, a call site pays one relaxed load; only tests arm it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace standin {

// The calls a test can make fail. An allocation is the stand-in's heaps (LocalAlloc, CoTaskMemAlloc,
// the counted strings) and, in a test program that links the failing allocator, C++ operator new.
enum class FaultKind : int {
  kAllocation,
  kWritePrinter,
  kFileWrite,      // CreateFileW creating or truncating a file, WriteFile
  kRegistryWrite,  // creating a key, setting a value
  kDataStep,       // a step of a product data statement
};
inline constexpr int kFaultKindCount = 5;
// The last error of a failed write of a file or a printer: the platform's ERROR_DISK_FULL.
inline constexpr uint32_t kDiskFullError = 112;
const char* FaultKindName(FaultKind kind);

// What the stand-in hands out that its caller must give back.
enum class OpenKind : int {
  kLocalBlock,
  kTaskBlock,
  kBasicString,
  kKernelHandle,
  kRegistryKey,
  kPrinterHandle,
};
inline constexpr int kOpenKindCount = 6;

namespace faults {
// The armed kind, or -1.
extern __attribute__((visibility("default"))) std::atomic<int> g_armedKind;
bool CountCall(FaultKind kind);
void Count(OpenKind kind, int64_t delta);
}  // namespace faults

// At a call site of the kind: true when this call is the one to fail.
inline bool FailsNow(FaultKind kind) {
  return faults::g_armedKind.load(std::memory_order_relaxed) == static_cast<int>(kind) && faults::CountCall(kind);
}
inline void CountOpened(OpenKind kind) { faults::Count(kind, 1); }
inline void CountClosed(OpenKind kind) { faults::Count(kind, -1); }

// Fails the nth call of the kind from now on (1 is the next one); only that one.
void ArmFault(FaultKind kind, uint64_t nth);
// While one lives, the calls of this thread are neither counted nor failed: what the host's loader
// runs when it maps a module (the static initialisers of the module and of the libraries it
// needs) has no way on this host to report a failure but ending the process, where the platform's
// loader would fail the load.
class FaultsHeld {
 public:
  FaultsHeld();
  ~FaultsHeld();
  FaultsHeld(const FaultsHeld&) = delete;
  FaultsHeld& operator=(const FaultsHeld&) = delete;
};
void DisarmFault();
// Calls of the armed kind seen since it was armed, and whether the nth came.
uint64_t FaultCallsSeen();
bool FaultFired();
// Where the failed call was made: "module+0xoffset" of each frame, innermost first, joined by " < "
// (empty when none failed), for a long sweep's findings to be traced to their code afterwards.
std::string FiredCallSite();

struct OpenCounts {
  int64_t open[kOpenKindCount] = {};
  bool operator==(const OpenCounts& other) const;
  bool operator!=(const OpenCounts& other) const { return !(*this == other); }
  // "kernel handles +1, registry keys +2": what this holds beyond the earlier counts.
  std::string DifferenceFrom(const OpenCounts& earlier) const;
};
OpenCounts CountOpen();

}  // namespace standin
