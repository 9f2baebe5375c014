// Test control of the message boxes of a process without a screen: the answers a test scripts,
// taken in order, one a box, and the answer of a box no script is left for, which is recorded as
// unexpected. Not a platform API.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "standin/Screen.h"

namespace standin {

// Decides the answer of one box from what it shows.
using MessageBoxHandler = std::function<int(const ShownMessageBox&)>;

// The next box without an answer yet gets this answer, or the handler's.
void ScriptMessageBoxAnswer(int answer);
void ScriptMessageBoxHandler(MessageBoxHandler handler);
// What a box answers when no script is left (IDOK until set).
void SetUnexpectedMessageBoxAnswer(int answer);
// The boxes that found no script, in the order shown.
std::vector<ShownMessageBox> UnexpectedMessageBoxes();
// Scripts not used yet.
size_t PendingMessageBoxScripts();
// Forgets the scripts and the unexpected boxes; the default answer is IDOK again.
void ClearMessageBoxScripts();

}  // namespace standin
