// The "Entering" and "Exiting" lines of an entry point of the plug-in.
#pragma once

#include <windows.h>

class EntryTrace {
 public:
  // Logs "Entering" (or the given entering text, formatted with one 32-bit argument).
  explicit EntryTrace(LPCWSTR method, LPCWSTR entering = nullptr, DWORD argument = 0);
  ~EntryTrace();
  EntryTrace(const EntryTrace&) = delete;
  EntryTrace& operator=(const EntryTrace&) = delete;

 private:
  LPCWSTR m_method;
};
