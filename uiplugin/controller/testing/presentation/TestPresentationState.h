// What the test presentation module showed and how it answers, shared between the module and the
// tests that load it (both built by the same compiler from this header).
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

struct TestPresentationFrame {
  std::u16string container;
  DWORD frameKind = 0;
  DWORD mode = 0;
  DWORD startWindow = 0;  // the start page's window (property-sheet pages)
  DWORD dialogId = 0;     // pop-ups
  std::vector<LONG> windows;
  std::map<LONG, std::vector<LONG>> widgetFeatures;  // window -> the features of its widgets
  std::vector<std::u16string> conflictLines;         // "feature : option" of a conflict dialog
};

struct TestPresentationState {
  std::vector<TestPresentationFrame> frames;
  // The option of 6552 a conflict dialog is answered with (1 keep, 2 undo).
  DWORD conflictAnswer = 1;
  // No object is made, as when the module cannot open a window: no pop-up is shown.
  bool makeNoObjects = false;
  int liveObjects = 0;
  int createdObjects = 0;
  // Features whose journal entries the pages refreshed.
  std::vector<DWORD> refreshed;
};

// The module's export "GetTestPresentationState".
using TestPresentationStateProc = TestPresentationState* (*)();
