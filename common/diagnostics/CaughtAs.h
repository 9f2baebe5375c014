// The one inner form that catches: a method whose own contract fixes what it answers and logs when
// an exception leaves its body (for example "General Exception caught" and false) runs the body
// through CaughtAs. Everything else lets exceptions run up to the exported entry point and its
// GuardedEntry.
//
// Built on the entry guard: an exception is logged once with the given flags and text under the
// method's name and answered with the failure value. Out of memory is never caught here: it runs
// on to the exported entry, so that work half done because an allocation failed never passes for
// a whole one (a conversion missing a feature, preferences read without the driver's files). A
// clean-up the method owes on that road is a ScopeExit inside the body.
#pragma once

#include <windows.h>

#include <utility>

#include "common/diagnostics/EntryGuard.h"

// The guard of a method whose contract fixes its exception line and answer.
template <typename Result>
TEntryGuard<Result> CaughtGuard(LPCWSTR where, ULONG line, LONG flags, LPCWSTR vozText, LPCWSTR text,
                                Result onException) {
  TEntryGuard<Result> guard = FailureEntry(where, line, onException);
  guard.exceptionFlags = flags;
  guard.exceptionText = text;
  guard.vozExceptionText = vozText;
  guard.outOfMemoryPasses = true;
  return guard;
}

// A method whose contract tells a VOZException apart: it gets the line vozText and is answered
// with its own code (an HRESULT or status method) or the failure value; any other exception as
// with CaughtAs.
template <typename Result, typename Body>
[[nodiscard]] Result CaughtAsVoz(LPCWSTR where, ULONG line, LONG flags, LPCWSTR vozText, LPCWSTR text,
                                 Result onException, Body&& body) {
  return GuardedEntry(CaughtGuard(where, line, flags, vozText, text, onException), std::forward<Body>(body));
}

template <typename Result, typename Body>
[[nodiscard]] Result CaughtAs(LPCWSTR where, ULONG line, LONG flags, LPCWSTR text, Result onException, Body&& body) {
  return CaughtAsVoz(where, line, flags, nullptr, text, onException, std::forward<Body>(body));
}

// The same for a body without an answer: the exception is logged and swallowed.
template <typename Body>
void CaughtAs(LPCWSTR where, ULONG line, LONG flags, LPCWSTR text, Body&& body) {
  // The answer says only whether an exception was caught, which is logged.
  static_cast<void>(CaughtAs(where, line, flags, text, false, [&]() -> bool {
    body();
    return true;
  }));
}
