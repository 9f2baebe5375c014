// A check for the end of a test that scripts modal dialogs: every expected dialog came, and
// nothing went against the script.
#pragma once

namespace usertest {

// Adds a test failure for each fault and each dialog that never came, then forgets the script.
void ExpectModalScriptKept();

}  // namespace usertest
