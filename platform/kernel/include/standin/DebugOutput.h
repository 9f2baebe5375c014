// Test and tool control of the stand-in: what was sent to the debugger (OutputDebugStringW/A).
// Not a platform API. Every call is kept; OCEL_DEBUG_OUTPUT=1 also echoes it to stderr.
#pragma once

#include <string>
#include <vector>

namespace standin {

// The texts passed so far, one entry per call, in call order (narrow texts widened as code
// page 1252).
std::vector<std::u16string> DebugOutputLines();
// Returns the captured texts and forgets them.
std::vector<std::u16string> TakeDebugOutput();
void ClearDebugOutput();

}  // namespace standin
