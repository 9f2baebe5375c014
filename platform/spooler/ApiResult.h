// How the spooler's entry points report: BOOL functions fail with the thread's last error set,
// status functions answer the error code; nothing thrown inside crosses the boundary.
#pragma once

#include <new>
#include <utility>

#include "standin/RegistryReadView.h"
#include "windows.h"

namespace spooler {

[[nodiscard]] inline BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

[[nodiscard]] inline BOOL FromStatus(DWORD status) { return status == ERROR_SUCCESS ? TRUE : FailWith(status); }

template <typename Work>
[[nodiscard]] BOOL GuardedBool(Work&& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return FailWith(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
}

template <typename Work>
[[nodiscard]] DWORD GuardedStatus(Work&& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    return ERROR_INVALID_PARAMETER;
  }
}

// A query's reads (a printer's record with its jobs, every form of the server) share one view of
// the registry: one consistent state, one transaction instead of one for each value.
template <typename Work>
[[nodiscard]] BOOL GuardedQuery(Work&& work) {
  const standin::RegistryReadView view;
  return GuardedBool(std::forward<Work>(work));
}

template <typename Work>
[[nodiscard]] DWORD GuardedQueryStatus(Work&& work) {
  const standin::RegistryReadView view;
  return GuardedStatus(std::forward<Work>(work));
}

}  // namespace spooler
