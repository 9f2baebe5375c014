// The answer of a message box: the next script a test registered, else the default answer, the
// box then recorded as unexpected.
#pragma once

#include "standin/Screen.h"

namespace standin::user {

// Sets box.answer and box.scripted.
void AnswerMessageBox(ShownMessageBox& box);

}  // namespace standin::user
